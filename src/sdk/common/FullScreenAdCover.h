#pragma once
// A phone shows a full-screen ad (interstitial, rewarded video, app-open ad) as an activity of its
// own: while it is on screen the game's activity is paused and the ad gets every touch and the
// Back key. The SDK stand-ins draw the ad inside our own window, so each registers this cover with
// the engine, which suspends the game while the SDK's full-screen ad is on screen (Engine.h).
//
// The input under the ad: a tap on its close button (down and up inside the button while it
// shows) closes it, and so does Back once the close button shows; before that Back does nothing.
// Every other touch or key (Enter, the strafe keys) does nothing. The engine keeps all of them from
// the game, the release of the closing tap included.
//
// Main thread. Lives inside its SDK object, registered from construction until Stop.
#include <vector>

#include "engine/core/ScreenCover.h"
#include "sdk/common/AdOverlay.h"

namespace engine {
class Engine;
}

namespace sdk {

class FullScreenAdCover final : public engine::ScreenCover {
public:
    FullScreenAdCover(engine::Engine& engine, OverlaySource& source);
    ~FullScreenAdCover() override;
    FullScreenAdCover(const FullScreenAdCover&) = delete;
    FullScreenAdCover& operator=(const FullScreenAdCover&) = delete;

    // Unregisters from the engine (idempotent); the SDK calls it at its shut-down.
    void Stop();
    // Off, the ad is an overlay over a running game that takes no input (tests of the event orders
    // a phone's SDK threads may deliver at any moment). On by default.
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    bool CoversGame() override;
    void TakeInput(const engine::Input& input) override;

private:
    engine::Engine* engine_;
    OverlaySource& source_;
    bool enabled_ = true;
    FullScreenOverlay shown_;  // refilled in place every frame
    // Touches that went down on the close button while it showed and have not come up yet.
    std::vector<int> pressesOnClose_;
};

}  // namespace sdk
