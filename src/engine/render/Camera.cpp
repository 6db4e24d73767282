/*
 * Picks the main camera and converts between world positions and screen pixels. The view and
 * projection matrices are computed afresh on each call from the transform, the lens fields and the
 * screen size. WorldToScreenPoint applies them forwards, and ScreenPointToRay applies their
 * inverse.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace engine {

Camera* Camera::main(Engine& engine) {
    Camera* first = nullptr;
    Camera* tagged = engine.FindObjectOfType<Camera>([&first](Camera& c) {
        if (!c.enabled()) return false;
        if (c.gameObject().CompareTag("MainCamera")) return true;
        // Returning false keeps the search going, so this remains the fallback if no enabled
        // camera has the tag.
        if (!first) first = &c;
        return false;
    });
    return tagged ? tagged : first;
}

Camera* Camera::main() {
    return Engine::HasCurrent() ? main(Engine::Current()) : nullptr;
}

float Camera::aspect() const {
    const Application& app = engine().application();
    return app.screenHeight > 0 ? static_cast<float>(app.screenWidth) / static_cast<float>(app.screenHeight)
                                : 1.f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The object's scale is left out, so it does not distort the view.
    Mat4 pose = glm::translate(Mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Application& app = engine().application();
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.f);
    Vec4 clip = projectionMatrix() * view;
    // clip.w is the depth in front of the camera. Near zero the point has no screen position and
    // the division would blow up.
    if (std::abs(clip.w) < 1e-7f) return {0.f, 0.f, view.z};
    Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    // On a screen 800 wide, ndc.x = 0.5 gives 600. The returned z is the view depth, negative
    // behind the camera.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(app.screenWidth),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(app.screenHeight), view.z};
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    const Application& app = engine().application();
    Vec2 ndc{screen.x / std::max(1.f, static_cast<float>(app.screenWidth)) * 2.f - 1.f,
             screen.y / std::max(1.f, static_cast<float>(app.screenHeight)) * 2.f - 1.f};
    Mat4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    // The projection maps depth to [-1, 1], so these are the pixel's points on the near and far
    // planes. The ray starts on the near plane, not at the camera.
    Vec4 nearPoint = inverse * Vec4(ndc, -1.f, 1.f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.f, 1.f);
    origin = Vec3(nearPoint) / nearPoint.w;
    direction = math::Normalize(Vec3(farPoint) / farPoint.w - origin);
}

}  // namespace engine
