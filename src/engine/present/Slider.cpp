/*
 * Keeps a value between two limits, and turns pointer positions into values and values into a fill
 * rectangle. Changes of the value or a limit pass through Set, which clamps, rounds, moves the
 * fill and then notifies. A press or drag becomes a fraction of the slider's own rectangle and
 * reaches Set by way of SetNormalizedValue.
 */
#include "engine/present/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/present/RectTransform.h"

namespace engine {

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    // Pulls the value inside the new limit, and moves the fill even if the value stays, because
    // its fraction of the range has changed.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // std::clamp would let NaN through.
    if (std::isnan(v)) v = min_;
    // The limits are set one at a time and may be crossed, but std::clamp needs them in order.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateFill();
    // Comes last, so a listener that reads the slider finds the new value and fill.
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.f;
    // Also works with crossed limits: value 7 between min 10 and max 0 gives -3 / -10 = 0.3.
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f));
}

void Slider::UpdateFill() {
    RectTransform* fill = fillRect.get();
    if (!fill) return;
    float t = normalizedValue();
    switch (direction) {
        case SliderDirection::LeftToRight:
            fill->anchorMin.x = 0.f, fill->anchorMax.x = t;
            break;
        case SliderDirection::RightToLeft:
            fill->anchorMin.x = 1.f - t, fill->anchorMax.x = 1.f;
            break;
        case SliderDirection::BottomToTop:
            fill->anchorMin.y = 0.f, fill->anchorMax.y = t;
            break;
        case SliderDirection::TopToBottom:
            fill->anchorMin.y = 1.f - t, fill->anchorMax.y = 1.f;
            break;
    }
}

void Slider::SetFromPointer(Vec2 screenPosition) {
    if (!IsInteractable()) return;
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    Rect r = own->GetWorldRect();
    float t = 0.f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            // A press at x = 150 on a rectangle that starts at 100 and is 200 wide gives 0.25.
            // Positions beyond the ends are clamped in SetNormalizedValue, so a drag may leave the
            // rectangle.
            t = r.width > 0 ? (screenPosition.x - r.x) / r.width : 0.f;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? 1.f - (screenPosition.x - r.x) / r.width : 0.f;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (screenPosition.y - r.y) / r.height : 0.f;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? 1.f - (screenPosition.y - r.y) / r.height : 0.f;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    SetFromPointer(eventData.position);
}

}  // namespace engine
