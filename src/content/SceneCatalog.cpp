#include "content/SceneCatalog.h"

#include <fmt/format.h>

#include "content/AdsLabScene.h"
#include "play/ProgressKeys.h"

namespace content {

void RegisterScenes(engine::Engine& engine) {
    // Scenes not built yet are empty and named, so loading any build index works.
    engine.RegisterScene(0, "Splash", nullptr);
    engine.RegisterScene(1, "MainMenu", nullptr);
    for (int level = 1; level <= 10; ++level)
        engine.RegisterScene(level + 1, fmt::format("Level{}", level), nullptr);
    engine.RegisterScene(12, "bricks", nullptr);
    engine.RegisterScene(13, "industrial", nullptr);
    engine.RegisterScene(-1, kAdsLabScene, BuildAdsLab);
}

void RegisterPrefabs(engine::Engine& /*engine*/) {}

}  // namespace content
