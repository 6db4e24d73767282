/*
 * Counts presses on a fully transparent button and switches on both the ad package's logs and the
 * engine log at the fifth; the object destroys itself after its lifetime, which ends the chance.
 */
#include "monetization/MonetizationDebugger.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Gui.h"
#include "monetization/AdConstants.h"

namespace coinlume {

MonetizationDebugger::MonetizationDebugger() {
    // From the screen size when the component is made.
    float w = 1920.f, h = 1080.f;
    if (engine::Engine::HasCurrent()) {
        const engine::Application& app = engine::Engine::Current().application();
        w = static_cast<float>(app.screenWidth);
        h = static_cast<float>(app.screenHeight);
    }
    // A 1920 by 1080 screen gives x 1536, y 810, width 384 and height 270. Later changes to width
    // or height do not move it.
    bottomRight = engine::Rect{(1.f - width) * w, (1.f - height) * h, width * w, height * h};
}

void MonetizationDebugger::Start() {
    engine().Destroy(gameObject(), kLifetimeSeconds);
}

void MonetizationDebugger::OnGUI() {
    engine::GUI::SetColor(transparent);
    if (!engine::GUI::Button(bottomRight, "Use Logs")) return;
    ++logsCount;
    if (logsCount == kTapsToEnable) {
        AdConstants::EnableLogs();
        engine::Log::SetEnabled(true);
    }
}

}  // namespace coinlume
