#pragma once
// A bot's finger on the screen's buttons: a tap (down, then up) at a button's centre through the
// engine's pointer input, as a person's would land. A screen that stays up is tapped again only
// after `retry` game seconds, not every frame.
#include "engine/core/Engine.h"
#include "engine/present/RectTransform.h"

namespace app {

class ButtonTapper {
public:
    ButtonTapper(engine::Engine& engine, int finger, double retry)
        : e_(engine), finger_(finger), retry_(retry) {}

    bool Tap(const engine::GameObject* button) {
        if (!button || !button->activeInHierarchy()) return false;
        if (e_.time() - lastTap_ < retry_) return false;
        auto* rect = button->GetComponent<engine::RectTransform>();
        if (!rect) return false;
        engine::Vec2 centre = rect->GetWorldRect().center();
        e_.input().QueuePointer({finger_, engine::PointerPhase::Down, centre});
        e_.input().QueuePointer({finger_, engine::PointerPhase::Up, centre});
        lastTap_ = e_.time();
        return true;
    }
    // The next tap goes at once (a new scene).
    void Reset() { lastTap_ = -100.0; }

private:
    engine::Engine& e_;
    int finger_;
    double retry_;
    double lastTap_ = -100.0;
};

}  // namespace app
