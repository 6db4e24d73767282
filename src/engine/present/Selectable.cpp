/*
 * Tracks whether the control is held down and colours its target graphic to match. Pointer events
 * only set the pressed flag. LateUpdate picks the tint from it, and the disabled colour wins over
 * the pressed one.
 */
#include "engine/present/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::Start() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    Graphic* g = targetGraphic.get();
    if (!g || !tintEnabled) return;
    bool on = IsInteractable();
    g->tint = !on ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
}

// A control disabled while held would otherwise come back still pressed.
void Selectable::OnDisable() {
    pressed_ = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

}  // namespace engine
