#pragma once
// A camera: where the scene is seen from, with a perspective of its own and what fills the
// background. The main camera is the first active one tagged "MainCamera", else the first active
// one. Works headless: the projection helpers use the application's screen size.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/present/Color.h"

namespace engine {

class Engine;

enum class CameraClearFlags { Skybox, SolidColor };

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    // The sky gradient of Skybox mode: overhead and at the horizon (distance fog fades to it).
    Color skyTop{0.24f, 0.46f, 0.84f, 1.f};
    Color skyHorizon{0.8f, 0.87f, 0.95f, 1.f};

    static Camera* main(Engine& engine);
    static Camera* main();

    float aspect() const;
    // Left-handed: camera space keeps +X right, +Y up, +Z forward; the projection maps depth
    // along +Z to [-1, 1].
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    // Screen pixels (origin bottom-left) and the distance in front of the camera in z.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // A ray from the camera through a screen point: origin on the near plane, unit direction.
    void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
};

}  // namespace engine
