/*
 * Counts each picker start on the current engine's settings object, and throws instead when there
 * is no engine or the picker is marked unavailable.
 */
#include "services/WifiSettings.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "sdk/common/EngineOwned.h"

namespace coinlume {

WifiSettings& WifiSettings::Of(engine::Engine& engine) {
    return sdk::EngineOwned<WifiSettings>(engine);
}

void WifiSettings::OpenPicker() {
    if (!engine::Engine::HasCurrent()) throw std::runtime_error("no current activity");
    WifiSettings& settings = Of(engine::Engine::Current());
    if (!settings.available) throw std::runtime_error(std::string("no activity handles ") + kAction);
    // Reached only after both checks, so failed attempts are not counted.
    ++settings.opens;
    engine::Log::Info("Intent started: {}", kAction);
}

}  // namespace coinlume
