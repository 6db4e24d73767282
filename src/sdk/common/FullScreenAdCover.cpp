/*
 * Tells the engine when a full-screen ad hides the game, and turns a tap on the ad's close button,
 * or Back, into a close request to the ad's source. CoversGame refills shown_ and TakeInput judges
 * presses against that copy, so the cover must be asked before it is handed a frame's input.
 * Presses carry over between frames in pressesOnClose_.
 */
#include "sdk/common/FullScreenAdCover.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sdk {

FullScreenAdCover::FullScreenAdCover(engine::Engine& engine, OverlaySource& source)
    : engine_(&engine), source_(source) {
    pressesOnClose_.reserve(8);
    engine_->AddScreenCover(this);
}

FullScreenAdCover::~FullScreenAdCover() {
    Stop();
}

void FullScreenAdCover::Stop() {
    if (!engine_) return;
    engine_->RemoveScreenCover(this);
    engine_ = nullptr;
}

bool FullScreenAdCover::CoversGame() {
    if (enabled_ && source_.CurrentFullScreen(shown_)) return true;
    // A finger held down when one ad goes must not close the next by lifting, so its press is
    // forgotten.
    pressesOnClose_.clear();
    return false;
}

void FullScreenAdCover::TakeInput(const engine::Input& input) {
    bool close = false;
    for (const engine::PointerEvent& e : input.pointerEvents()) {
        auto press = std::find(pressesOnClose_.begin(), pressesOnClose_.end(), e.pointerId);
        bool onButton = shown_.closeButton && shown_.closeRect.Contains(e.position.x, e.position.y);
        switch (e.phase) {
            case engine::PointerPhase::Down:
                if (press == pressesOnClose_.end() && onButton) pressesOnClose_.push_back(e.pointerId);
                break;
            case engine::PointerPhase::Move:
                break;
            case engine::PointerPhase::Up:
            case engine::PointerPhase::Cancel:
                if (press == pressesOnClose_.end()) break;
                pressesOnClose_.erase(press);
                // A press that slid off the button before lifting, or was cancelled, is forgotten
                // without closing.
                close |= e.phase == engine::PointerPhase::Up && onButton;
                break;
        }
    }
    // Back is the phone's own way out of an ad, once the ad lets a person leave.
    if (input.GetKeyDown(engine::Key::Back) && shown_.closeButton) close = true;
    if (close) {
        pressesOnClose_.clear();
        source_.CloseFullScreenAd();
    }
}

}  // namespace sdk
