/*
 * Holds an on/off state that clicks and setters change through Set, which updates the state and
 * the graphic before it tells listeners.
 */
#include "engine/present/Toggle.h"

#include "engine/present/Graphic.h"

namespace engine {

void Toggle::Start() {
    Selectable::Start();
    // Shows the initial state, which has not gone through Set.
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    bool changed = on != isOn_;
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->SetEnabled(on);
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
