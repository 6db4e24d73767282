#pragma once
// A push button: a click (pointer down and up on the same button) calls the onClick listeners
// once, if the button is interactable at the moment of the up.
#include "engine/present/Selectable.h"
#include "engine/present/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    // What a click does; also for keys and tests that press the button directly.
    void Press();
};

}  // namespace engine
