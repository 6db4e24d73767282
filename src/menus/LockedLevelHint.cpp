/*
 * A tap on a tile whose button cannot be pressed starts two countdowns, which Update runs down in
 * unscaled time: one swings the tile sideways, the other clears the message line. The rest
 * position is taken at the tap and written back when the shake ends or the object is disabled, so
 * the tile does not drift.
 */
#include "menus/LockedLevelHint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/Button.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"

namespace menus {

namespace {
constexpr float kShakesPerSecond = 9.f;
}

void LockedLevelHint::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button || button->IsInteractable()) return;
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    // A tap during a shake keeps the old home_: anchoredPosition is then mid-swing and would
    // become the new rest position.
    if (rect && !shaking()) home_ = rect->anchoredPosition;
    shakeLeft_ = shakeSeconds;
    lineLeft_ = lineSeconds;
    if (line) line->text = message;
}

void LockedLevelHint::Update() {
    float dt = engine().unscaledDeltaTime();
    if (lineLeft_ > 0.f) {
        lineLeft_ -= dt;
        // Another tile's message may have taken the line meanwhile.
        if (lineLeft_ <= 0.f && line && line->text == message) line->text.clear();
    }
    if (!shaking()) return;
    shakeLeft_ -= dt;
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    if (!shaking()) {
        StopShaking();
        return;
    }
    // A side-to-side wobble that dies away.
    float fade = shakeLeft_ / shakeSeconds;
    // With the default values, 0.1 s after the tap shakeLeft_ is 0.3, so fade is 0.75 and the
    // phase 324 degrees: an offset of about -7.9 units.
    float phase = (shakeSeconds - shakeLeft_) * kShakesPerSecond * 360.f * engine::math::kDeg2Rad;
    rect->anchoredPosition = home_ + engine::Vec2(std::sin(phase) * shakeDistance * fade, 0.f);
}

void LockedLevelHint::OnDisable() {
    if (shaking()) StopShaking();
    lineLeft_ = 0.f;
    if (line && line->text == message) line->text.clear();
}

void LockedLevelHint::StopShaking() {
    shakeLeft_ = 0.f;
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = home_;
}

}  // namespace menus
