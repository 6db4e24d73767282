/*
 * Turns a pointer click into one onClick call while the button is interactable.
 */
#include "engine/present/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
