/*
 * Logs each toast and appends it to the engine's overlay list with an end time on the real-time
 * clock. The newest entry counts as on screen until that time is reached. A standard exception
 * thrown while showing is logged and does not reach the caller.
 */
#include "services/MobileToast.h"

#include "engine/core/Log.h"
#include "sdk/common/EngineOwned.h"

namespace coinlume {

void MobileToast::Show(std::string_view message, bool isLong) {
    if (!engine::Engine::HasCurrent()) return;
    try {
        ToastOverlay::Of(engine::Engine::Current()).Show(std::string(message), isLong);
    } catch (const std::exception& e) {
        engine::Log::Error("MobileToast: could not show \"{}\": {}", message, e.what());
    }
}

ToastOverlay& ToastOverlay::Of(engine::Engine& engine) {
    return sdk::EngineOwned<ToastOverlay>(engine);
}

void ToastOverlay::Show(std::string message, bool isLong) {
    engine::Log::Info("Toast ({}): {}", isLong ? "long" : "short", message);
    double now = engine_.realtimeSinceStartup();
    if (shown_.size() >= kKept) shown_.erase(shown_.begin());
    shown_.push_back({std::move(message), isLong, now,
                      now + (isLong ? MobileToast::kLongSeconds : MobileToast::kShortSeconds)});
}

const Toast* ToastOverlay::current() const {
    if (shown_.empty()) return nullptr;
    const Toast& last = shown_.back();
    // A short toast shown at 10.0 is up until 12.0. Only the last entry is tested, so an older
    // long toast does not reappear when a newer short one ends.
    if (engine_.realtimeSinceStartup() >= last.endsAt) return nullptr;
    return &last;
}

std::vector<std::string> ToastOverlay::messages() const {
    std::vector<std::string> out;
    out.reserve(shown_.size());
    for (const Toast& t : shown_) out.push_back(t.message);
    return out;
}

}  // namespace coinlume
