#pragma once
// Orbit camera: two input axes turn it around a target ("Mouse X" yaw, "Mouse Y" pitch), a third
// zooms ("Mouse ScrollWheel"). Rotation and zoom are damped. The rates use a fixed 0.02 s in place
// of the frame time, so they depend on the frame rate (at 50 fps one axis unit held for a second
// turns the yaw by xSpeed degrees).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace gameplay {

class CameraRotate : public engine::Component {
public:
    static const std::string kAxisX;       // "Mouse X"
    static const std::string kAxisY;       // "Mouse Y"
    static const std::string kAxisScroll;  // "Mouse ScrollWheel"
    static constexpr float kRateStep = 0.02f;

    // Scene values.
    engine::Handle<engine::GameObject> targetObject;  // created as "Cam Target" when missing
    engine::Vec3 targetOffset{0.f};
    float averageDistance = 5.f;
    float maxDistance = 20.f;
    float minDistance = 0.6f;
    float xSpeed = 200.f;
    float ySpeed = 200.f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomSpeed = 40;
    float zoomDampening = 5.f;
    // Carried for the scene; nothing reads them.
    float panSpeed = 0.3f;
    int rotateOnOff = 1;

    // Re-initializes the orbit from the camera's current placement (the camera is not moved).
    void Init();
    // Wraps once into [-360, 360] and clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void OnEnable() override { Init(); }
    void Start() override { Init(); }
    void LateUpdate() override;

    float yaw() const { return xDeg; }
    float pitch() const { return yDeg; }
    float CurrentDistance() const { return currentDistance; }
    float DesiredDistance() const { return desiredDistance; }

private:
    float xDeg = 0.f, yDeg = 0.f;
    float currentDistance = 0.f, desiredDistance = 0.f;
    engine::Quat currentRotation{engine::math::kIdentity};
    engine::Quat desiredRotation{engine::math::kIdentity};
    engine::Quat rotation{engine::math::kIdentity};
    engine::Vec3 position{0.f};
    float idleTimer = 0.f, idleSmooth = 0.f;
};

}  // namespace gameplay
