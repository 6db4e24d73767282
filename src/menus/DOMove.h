#pragma once
// Slides a UI panel to its shown position when its object becomes active and to its hidden one
// when it becomes inactive, optionally in real time. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/present/Tween.h"

namespace engine {
class RectTransform;
}

namespace menus {

class DOMove : public engine::Component {
public:
    engine::Ease easeType = engine::Ease::OutQuad;  // scene values
    float delay = 0.f;
    bool IgnorTimeScele = false;
    float duration = 0.3f;
    engine::Vec3 enableRectPos{0.f};
    engine::Vec3 disableRectPos{0.f};

    engine::Handle<engine::RectTransform> rect;  // found on the same object when created

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveTo(engine::Vec3 to);
    engine::TweenId tween_ = 0;
};

}  // namespace menus
