/*
 * Turns touches and held keys into the one vector `input`, which callers read through Horizontal
 * and Vertical. Both sources end in ApplyDeflection, which restricts the axes, applies dead zone
 * and length limit, and then places the handle. `touched_` gives a finger priority over the keys,
 * and `owner_` ties a first-touch joystick to one pointer until it lifts.
 */
#include "gameplay/Joystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyboardJoystickTarget.h"
#include "engine/present/Canvas.h"
#include "engine/present/RectTransform.h"

namespace gameplay {

using engine::Vec2;
namespace math = engine::math;

// Snapping happens on reading only; `input` and the handle keep the smooth value.
float Joystick::Horizontal() const {
    return snapsReadings_ && snapX ? SnapFloat(input.x, JoystickAxisOptions::Horizontal) : input.x;
}

float Joystick::Vertical() const {
    return snapsReadings_ && snapY ? SnapFloat(input.y, JoystickAxisOptions::Vertical) : input.y;
}

void Joystick::SetHandleRange(float value) {
    handleRange = std::fabs(value);
}

void Joystick::SetDeadZone(float value) {
    deadZone = std::fabs(value);
}

// Scene values bypass the setters, so both are passed through them here to drop a negative sign.
// Without a canvas, usable() stays false and neither drags nor keys deflect the joystick.
void Joystick::Start() {
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = gameObject().GetComponent<engine::RectTransform>();
    canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) engine::Log::Error("The Joystick is not placed inside a canvas");
    keyboard_ = gameObject().GetComponent<engine::KeyboardJoystickTarget>();
}

void Joystick::Update() {
    if (!keyboard_ || !keyboard_->enabled() || touched_ || !usable() || !background) return;
    Vec2 keys = engine::KeyboardJoystickTarget::HeldDirection(engine().input());
    bool steering = keys != Vec2(0.f);
    // On the update after the keys are let go this does not return: one last pass with a zero
    // direction recentres the input and handle.
    if (!steering && !keySteering_) return;
    if (steering != keySteering_) {
        keySteering_ = steering;
        OnKeyboardSteering(steering);
    }
    // The same deflection as a finger at the rim (or beyond it) in the keys' direction.
    ApplyDeflection(keys, background->ComputeFrame().size / 2.f);
}

// An `owner_` left set would make a first-touch joystick refuse every other pointer once enabled
// again.
void Joystick::OnDisable() {
    touched_ = keySteering_ = false;
    owner_ = -1;
    input = Vec2(0.f);
    if (handle) handle->anchoredPosition = Vec2(0.f);
}

// Ownership is taken before OnDrag, which checks it again. The press counts as a drag, so it
// deflects at once. Key steering ends without OnKeyboardSteering(false), which would make the
// floating layer hide itself under the finger.
void Joystick::OnPointerDown(const engine::PointerEventData& eventData) {
    if (!Accepts(eventData)) return;
    if (firstTouchOnly_) owner_ = eventData.pointerId;
    touched_ = true;
    keySteering_ = false;
    OnDrag(eventData);
}

void Joystick::OnDrag(const engine::PointerEventData& eventData) {
    if (!Accepts(eventData) || !usable() || !background) return;
    cam = nullptr;
    if (canvas->renderMode == engine::RenderMode::ScreenSpaceCamera) cam = canvas->worldCamera;

    // Headless and drawn layouts agree for both render modes, so the camera plays no part in the
    // conversion; it is still carried to HandleInput for derived joysticks.
    // One layout walk for both: the background's pivot on the screen and its size.
    engine::RectTransform::Frame frame = background->ComputeFrame();
    Vec2 position = frame.origin;
    Vec2 radius = frame.size / 2.f;
    // The scale factor brings the radius to screen pixels: with radius 100 and scale 2, a finger
    // 100 pixels right of the pivot gives 0.5. The unscaled radius is passed on for placing the
    // handle.
    ApplyDeflection((eventData.position - position) / (radius * canvas->rootCanvas().scaleFactor()), radius);
}

void Joystick::ApplyDeflection(Vec2 raw, Vec2 radius) {
    input = raw;
    // Must precede the length: with Horizontal, (0.5, 2) becomes (0.5, 0), and the dropped axis
    // cannot shrink the other through the unit limit.
    FormatInput();
    float magnitude = glm::length(input);
    Vec2 normalised = magnitude > math::kEpsilonNormal ? input / magnitude : Vec2(0.f);
    HandleInput(magnitude, normalised, radius, cam);
    if (handle) handle->anchoredPosition = input * radius * handleRange;
}

void Joystick::OnPointerUp(const engine::PointerEventData& eventData) {
    if (!Accepts(eventData)) return;
    owner_ = -1;
    touched_ = false;
    input = Vec2(0.f);
    if (handle) handle->anchoredPosition = Vec2(0.f);
}

// A length equal to the dead zone still gives zero. Beyond it the value is not rescaled, so with a
// dead zone of 0.2 the input starts at about 0.2. Lengths over 1 are cut to the rim: (1, 1)
// becomes about (0.71, 0.71).
void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2 /*radius*/,
                           const engine::Handle<engine::Camera>& /*cam*/) {
    if (magnitude > deadZone) {
        if (magnitude > 1.f) input = normalised;
    } else {
        input = Vec2(0.f);
    }
}

void Joystick::FormatInput() {
    if (axisOptions == JoystickAxisOptions::Horizontal)
        input.y = 0.f;
    else if (axisOptions == JoystickAxisOptions::Vertical)
        input.x = 0.f;
}

float Joystick::SnapFloat(float value, JoystickAxisOptions snapAxis) const {
    if (value == 0.f) return value;
    if (axisOptions != JoystickAxisOptions::Both) return value > 0.f ? 1.f : -1.f;
    // The angle from up runs from 0 to 180 degrees on either side, so the sign comes from the
    // value. (0.3, 0.9) lies at about 18 degrees and reads 0 and 1; (0.6, 0.6) at 45 reads 1 and
    // 1.
    float angle = math::Angle(engine::Vec3(input, 0.f), math::kUp);
    float sign = value > 0.f ? 1.f : -1.f;
    if (snapAxis == JoystickAxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.f : sign;
    if (snapAxis == JoystickAxisOptions::Vertical) return angle > 67.5f && angle < 112.5f ? 0.f : sign;
    return value;
}

Vec2 Joystick::ScreenPointToAnchoredPosition(Vec2 screenPosition) const {
    if (!baseRect || !background) return Vec2(0.f);
    Vec2 local;
    if (!baseRect->ScreenPointToLocalPoint(screenPosition, local)) return Vec2(0.f);
    Vec2 size = baseRect->rect().size();
    // Moves the origin from the rectangle's pivot to the background's anchor: with pivot (0.5,
    // 0.5), anchor (0, 0) and size 1000 by 800, the centre becomes (500, 400). Only anchorMax is
    // read, so both anchors are taken to coincide.
    return local - background->anchorMax * size + baseRect->pivot * size;
}

}  // namespace gameplay
