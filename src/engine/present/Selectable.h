#pragma once
// The base of UI controls that take input (Button, Slider, Toggle): the interactable flag, the
// canvas groups above it, and an optional colour tint of a target graphic by state.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/Color.h"
#include "engine/present/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    bool tintEnabled = true;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;  // taken from its own object when it starts, if unset

    // Interactable itself, enabled, active, and every canvas group above lets it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Start() override;
    void LateUpdate() override;  // applies the tint of the current state
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

private:
    bool pressed_ = false;
};

}  // namespace engine
