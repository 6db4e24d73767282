#pragma once
// The on-screen joystick's mechanics shared by both control modes: touches on the joystick's own
// rectangle become a 2-vector `input` (each component in [-1, 1], length at most 1, in background
// radii) with a dead zone, an axis restriction and optional snapping to -1/0/1 when read.
// JoystickAuto and JoystickManual fix the two points where the modes differ: which touches count
// and whether readings are snapped. Touch handlers are called by the UI's event system. A joystick
// marked with engine::KeyboardJoystickTarget also takes the held direction keys, while no finger
// holds it, as a drag to its rim in that direction (one input for both, so a key steers exactly as
// a full deflection does).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/present/PointerEvents.h"

namespace engine {
class Camera;
class Canvas;
class KeyboardJoystickTarget;
class RectTransform;
}  // namespace engine

namespace gameplay {

enum class JoystickAxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };
using AxisOptionsAuto = JoystickAxisOptions;
using AxisOptionsManual = JoystickAxisOptions;

class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    // Scene values.
    float handleRange =
        1.f;  // fraction of the background's radius the handle may travel; made non-negative at start
    float deadZone = 0.f;  // radii; made non-negative at start
    JoystickAxisOptions axisOptions = JoystickAxisOptions::Both;
    bool snapX = false, snapY = false;
    engine::Handle<engine::RectTransform> background;
    engine::Handle<engine::RectTransform> handle;  // a child of the background

    engine::Vec2 input{0.f};  // the current deflection

    float Horizontal() const;
    float Vertical() const;
    engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);
    JoystickAxisOptions AxisOptions() const { return axisOptions; }
    void SetAxisOptions(JoystickAxisOptions value) { axisOptions = value; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool value) { snapX = value; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool value) { snapY = value; }

    // False when the joystick found no canvas at start and cannot work.
    bool usable() const { return static_cast<bool>(canvas); }

    void Start() override;
    void Update() override;  // the keys, when marked for them
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

protected:
    Joystick(bool firstTouchOnly, bool snapsReadings)
        : firstTouchOnly_(firstTouchOnly), snapsReadings_(snapsReadings) {}

    // Applies the dead zone and the unit-length limit; radius is the background's half size.
    virtual void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius,
                             const engine::Handle<engine::Camera>& cam);
    // The held keys began (true) or stopped (false) steering the joystick.
    virtual void OnKeyboardSteering(bool /*steering*/) {}
    // Whether this family listens to the touch at all: a first-touch joystick follows the touch that
    // went down on it first (a finger of any number, or the mouse) and no other until that one lifts.
    bool Accepts(const engine::PointerEventData& eventData) const {
        return !firstTouchOnly_ || owner_ < 0 || eventData.pointerId == owner_;
    }
    // A screen point as an anchored position of the background inside the own rectangle
    // ((0, 0) when the point cannot be converted).
    engine::Vec2 ScreenPointToAnchoredPosition(engine::Vec2 screenPosition) const;

    engine::Handle<engine::RectTransform> baseRect;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::Camera> cam;

private:
    // From a raw deflection in radii: axis restriction, dead zone and unit limit, then the handle.
    void ApplyDeflection(engine::Vec2 raw, engine::Vec2 radius);
    void FormatInput();
    float SnapFloat(float value, JoystickAxisOptions snapAxis) const;

    bool firstTouchOnly_;
    bool snapsReadings_;
    engine::Handle<engine::KeyboardJoystickTarget> keyboard_;
    bool touched_ = false;      // a finger holds the joystick: the keys wait
    bool keySteering_ = false;  // the keys deflect it now
    int owner_ = -1;            // the touch a first-touch joystick follows; -1 while none holds it
};

}  // namespace gameplay
