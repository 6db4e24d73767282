/*
 * Moves a panel by tweening its anchored position; activation and deactivation differ only in the
 * target they pass to MoveTo.
 */
#include "menus/DOMove.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/RectTransform.h"

namespace menus {

void DOMove::Awake() {
    rect = engine::Handle<engine::RectTransform>(gameObject().GetComponent<engine::RectTransform>());
}

void DOMove::MoveTo(engine::Vec3 to) {
    engine::RectTransform* r = rect.get();
    if (!r) return;
    engine::TweenRunner& tweens = engine::TweenRunner::Of(engine());
    // The running slide is killed first, so that two tweens never write the same position.
    if (tween_) tweens.Kill(tween_);
    tween_ = engine::TweenAnchorPos(
        *r, {to.x, to.y},
        {.duration = duration, .delay = delay, .ease = easeType, .ignoreTimeScale = IgnorTimeScele});
}

void DOMove::OnEnable() {
    MoveTo(enableRectPos);
}

void DOMove::OnDisable() {
    MoveTo(disableRectPos);
}

}  // namespace menus
