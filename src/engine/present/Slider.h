#pragma once
// A slider: a value between minValue and maxValue, set by code or by pressing and dragging along
// the slider's own rectangle. onValueChanged runs whenever the value actually changes.
#include "engine/core/Handle.h"
#include "engine/present/Selectable.h"
#include "engine/present/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    // Stretched along the direction to the normalised value (anchorMax or anchorMin moves), if set.
    Handle<RectTransform> fillRect;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float value() const { return value_; }
    // Clamped to [min, max] (rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

private:
    void Set(float v, bool notify);
    void UpdateFill();
    void SetFromPointer(Vec2 screenPosition);
    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
};

}  // namespace engine
