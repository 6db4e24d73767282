#pragma once
// An on/off switch: a click flips it; its `graphic` (a check mark) is enabled exactly while on.
#include "engine/core/Handle.h"
#include "engine/present/Selectable.h"
#include "engine/present/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies when it changes
    void SetIsOnWithoutNotify(bool on);

    void Start() override;
    void OnPointerClick(const PointerEventData& eventData) override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace engine
