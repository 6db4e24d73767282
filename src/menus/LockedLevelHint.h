#pragma once
// A locked level tile's answer to a tap: the tile gives a short shake and a line (under the grid)
// says how to unlock it, clearing itself after a while. Nothing happens while the tile's button
// can be pressed. Real time, so a slowed game shakes as quickly. Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/present/PointerEvents.h"

namespace engine {
class Text;
}

namespace menus {

class LockedLevelHint : public engine::Component, public engine::IPointerClickHandler {
public:
    std::string message;                // "Finish level 1 first to unlock level 2"
    engine::Handle<engine::Text> line;  // where the message shows
    float shakeSeconds = 0.4f;
    float shakeDistance = 18.f;  // canvas units, either side
    float lineSeconds = 2.5f;

    void OnPointerClick(const engine::PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

    bool shaking() const { return shakeLeft_ > 0.f; }

private:
    void StopShaking();
    float shakeLeft_ = 0.f, lineLeft_ = 0.f;
    engine::Vec2 home_{0.f};
};

}  // namespace menus
