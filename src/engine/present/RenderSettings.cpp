/*
 * Finds an engine's RenderSettings, or creates one with default values on first request and hands
 * its ownership to the engine.
 */
#include "engine/present/RenderSettings.h"

#include <memory>

namespace engine {

RenderSettings& RenderSettings::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<RenderSettings>()) return *s;
    auto settings = std::unique_ptr<RenderSettings>(new RenderSettings());
    RenderSettings& ref = *settings;
    engine.AddSystem(std::move(settings));
    return ref;
}

}  // namespace engine
