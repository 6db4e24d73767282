/*
 * Fills the engine's scene table, pairing an index and a name with a builder function that puts
 * the scene together. The splash, menu, levels and open worlds get indexes from play::scenes,
 * while the showcase, arena, lab, promo and menu-screen scenes share index -1 and are told apart
 * by name. Prefab registration is a separate step handed on to the service panels.
 */
#include "content/SceneCatalog.h"

#include <fmt/format.h>

#include "content/AdsLabScene.h"
#include "content/ArenaScene.h"
#include "content/LevelExtras.h"
#include "content/Levels.h"
#include "content/MenuScene.h"
#include "content/OpenWorldScene.h"
#include "content/RaceScene.h"
#include "content/ServicePanels.h"
#include "content/ShowcaseScene.h"
#include "content/SplashScene.h"
#include "play/ProgressKeys.h"
#include "promotion/PromoSurfaces.h"

namespace content {

void RegisterScenes(engine::Engine& engine, const CatalogOptions& options) {
    // Scenes not built yet are empty and named, so loading any build index works.
    using namespace play::scenes;
    engine.RegisterScene(Splash, "Splash", BuildSplash);
    engine.RegisterScene(MainMenu, "MainMenu", BuildMainMenu);
    engine.RegisterScene(LevelScene(1), "Level1",
                         [](engine::Engine& e) { BuildRace(e, Level1Course(), Level1Extras()); });
    // Starts at 2 because level 1 has its own course and extras functions. The lambda captures
    // level by value, so each scene keeps its own number after the loop moves on.
    for (int level = 2; level <= LevelCount; ++level)
        engine.RegisterScene(LevelScene(level), fmt::format("Level{}", level), [level](engine::Engine& e) {
            BuildRace(e, LevelCourse(level), LevelExtras(level));
        });
    engine.RegisterScene(OpenWorldBricks, "bricks",
                         [](engine::Engine& e) { BuildOpenWorld(e, OpenWorld::Bricks); });
    engine.RegisterScene(OpenWorldIndustrial, "industrial",
                         [](engine::Engine& e) { BuildOpenWorld(e, OpenWorld::Industrial); });

    // Named scenes outside the build.
    // Every presentation model at once (the README picture, the screenshot test).
    engine.RegisterScene(-1, "showcase", BuildShowcase);
    // Copied out so the lambda owns a plain bool; options may be the default temporary, which is
    // gone once this call returns.
    bool manual = options.arenaManual;
    engine.RegisterScene(-1, "arena", [manual](engine::Engine& e) { BuildArena(e, manual); });
    engine.RegisterScene(-1, kAdsLabScene, BuildAdsLab);
    engine.RegisterScene(-1, "promo", promotion::BuildPromoScene);
    // Capturing the bare pointer is sound because string literals live for the whole program.
    // "shop" becomes the scene "menu-shop", and the builder receives "shop".
    for (const char* screen : {"levels", "levels-locked", "characters", "shop", "loading"})
        engine.RegisterScene(-1, fmt::format("menu-{}", screen),
                             [screen](engine::Engine& e) { BuildMenuScreen(e, screen); });
    // The character window's unlock confirmation, open on the Baseball.
    engine.RegisterScene(-1, "menu-unlock", [](engine::Engine& e) { BuildMenuScreen(e, "unlock"); });
}

void RegisterPrefabs(engine::Engine& engine) {
    EnsureServicePanels(engine);
}

}  // namespace content
