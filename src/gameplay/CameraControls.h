#pragma once
// The race camera: follows the player's runner at a fixed offset (world axes) with critically
// damped smoothing, once per physics step. Its rotation is left to the scene and to animations.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace gameplay {

class PlayerScript;

class CameraControls final : public engine::Component {
public:
    // Scene values.
    engine::Vec3 offset{0.f, 3.f, -5.f};
    engine::Handle<PlayerScript> player;
    float cameraSmoothing = 0.2f;  // seconds
    engine::Handle<engine::GameObject> Confeti;

    // State.
    engine::Vec3 playerPosition{0.f};
    engine::Vec3 velocity{0.f};

    void FixedUpdate() override;
};

}  // namespace gameplay
