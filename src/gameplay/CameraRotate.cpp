/*
 * Turns axis input into a damped orbit around a target object. Init derives angles, distances and
 * rotations from the camera's placement; LateUpdate then adds input to the angles, eases the
 * rotation toward them, eases the distance, and places the camera last, because its position
 * depends on both.
 */
#include "gameplay/CameraRotate.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace gameplay {

using engine::Vec3;
namespace math = engine::math;

const std::string CameraRotate::kAxisX = "Mouse X";
const std::string CameraRotate::kAxisY = "Mouse Y";
const std::string CameraRotate::kAxisScroll = "Mouse ScrollWheel";

void CameraRotate::Init() {
    engine::Transform& cam = transform();
    // Init runs from OnEnable and again from Start, so a target made by the first call is reused
    // by the second.
    if (!targetObject) {
        engine::GameObject& target = engine().CreateObject("Cam Target");
        target.transform().SetPosition(cam.position() + cam.forward() * averageDistance);
        targetObject = &target;
    }
    currentDistance = desiredDistance = averageDistance;
    position = cam.position();
    rotation = currentRotation = desiredRotation = cam.rotation();
    xDeg = math::Angle(math::kRight, cam.right());
    yDeg = math::Angle(math::kUp, cam.up());
    position =
        targetObject->transform().position() - (rotation * math::kForward * currentDistance + targetOffset);
}

float CameraRotate::ClampAngle(float angle, float min, float max) {
    // One turn at most is removed: 365 becomes 5, while 725 becomes 365 and is then cut to max.
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return math::Clamp(angle, min, max);
}

void CameraRotate::LateUpdate() {
    if (!targetObject) return;
    const engine::Input& input = engine().input();
    idleTimer = 0.f;
    idleSmooth = 0.f;

    xDeg += input.GetAxis(kAxisX) * xSpeed * kRateStep;
    yDeg -= input.GetAxis(kAxisY) * ySpeed * kRateStep;
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

    desiredRotation = math::Euler(yDeg, xDeg, 0.f);
    engine::Transform& cam = transform();
    currentRotation = cam.rotation();
    // With zoomDampening 5 the factor is 5 * 0.02 = 0.1, a tenth of the remaining turn per frame.
    rotation = math::Lerp(currentRotation, desiredRotation, zoomDampening * kRateStep);
    cam.SetRotation(rotation);

    // The step scales with the distance, so zooming is finer close up: at distance 5, an axis
    // value of 0.1 gives 0.1 * 0.02 * 40 * 5 = 0.4.
    desiredDistance -=
        input.GetAxis(kAxisScroll) * kRateStep * static_cast<float>(zoomSpeed) * std::fabs(desiredDistance);
    desiredDistance = math::Clamp(desiredDistance, minDistance, maxDistance);
    currentDistance += (desiredDistance - currentDistance) * math::Clamp01(zoomDampening * kRateStep);

    position =
        targetObject->transform().position() - (rotation * math::kForward * currentDistance + targetOffset);
    cam.SetPosition(position);
}

}  // namespace gameplay
