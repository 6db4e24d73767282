#pragma once
// The platform toast: a short message at the bottom of the screen that goes away by itself. On this
// platform it is a stand-in that logs one line and keeps an overlay model (ToastOverlay) for a
// renderer to draw. Main thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace coinlume {

class MobileToast {
public:
    // How long the platform keeps a toast up, in seconds of real time.
    static constexpr double kShortSeconds = 2.0;
    static constexpr double kLongSeconds = 3.5;

    // Without a running engine (no activity) nothing happens. A new toast replaces the one on screen.
    static void Show(std::string_view message, bool isLong);
};

struct Toast {
    std::string message;
    bool isLong = false;
    double shownAt = 0;  // seconds on the engine's real-time clock
    double endsAt = 0;
};

// The toast on screen for one engine, and the ones shown so far (the last kKept).
class ToastOverlay final : public engine::EngineSystem {
public:
    static constexpr size_t kKept = 32;

    explicit ToastOverlay(engine::Engine& engine) : engine_(engine) {}
    static ToastOverlay& Of(engine::Engine& engine);

    void Show(std::string message, bool isLong);
    // The toast still up at the current real time, if any (valid until the next Show).
    const Toast* current() const;
    const std::vector<Toast>& shown() const { return shown_; }
    // Messages shown so far, oldest first.
    std::vector<std::string> messages() const;

private:
    engine::Engine& engine_;
    std::vector<Toast> shown_;
};

}  // namespace coinlume
