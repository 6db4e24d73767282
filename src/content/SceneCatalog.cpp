#include "content/SceneCatalog.h"

#include <fmt/format.h>

#include "content/ArenaScene.h"
#include "play/ProgressKeys.h"

namespace content {

void RegisterScenes(engine::Engine& engine, const CatalogOptions& options) {
    // Scenes not built yet are empty and named, so loading any build index works.
    engine.RegisterScene(0, "Splash", nullptr);
    engine.RegisterScene(1, "MainMenu", nullptr);
    for (int level = 1; level <= 10; ++level)
        engine.RegisterScene(level + 1, fmt::format("Level{}", level), nullptr);
    engine.RegisterScene(12, "bricks", nullptr);
    engine.RegisterScene(13, "industrial", nullptr);

    // Named scenes outside the build.
    bool manual = options.arenaManual;
    engine.RegisterScene(-1, "arena", [manual](engine::Engine& e) { BuildArena(e, manual); });
}

void RegisterPrefabs(engine::Engine& /*engine*/) {}

}  // namespace content
