/*
 * Projects the stage's world position to screen pixels and turns its distance from the still
 * frame's middle into the caption's x.
 */
#include "menus/StageCaption.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/RectTransform.h"
#include "engine/render/Camera.h"

namespace menus {

void StageCaption::LateUpdate() {
    engine::Camera* camera = engine::Camera::main(engine());
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!camera || !rect || !stage || !frame) return;
    engine::Vec3 onScreen = camera->WorldToScreenPoint(stage->transform().position());
    float pixelsPerUnit = rect->ScreenScale().x;
    if (onScreen.z <= 0.f || pixelsPerUnit <= 0.f) return;
    // With the stage at 700, the middle at 540 and scale 2, x becomes 80.
    rect->anchoredPosition.x = (onScreen.x - frame->GetWorldRect().center().x) / pixelsPerUnit;
}

}  // namespace menus
