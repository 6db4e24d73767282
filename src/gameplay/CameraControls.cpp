/*
 * Eases the camera toward the player's position plus offset. SmoothDamp carries its speed in
 * velocity from step to step, so the field must persist.
 */
#include "gameplay/CameraControls.h"

#include "engine/core/Engine.h"
#include "gameplay/PlayerScript.h"

namespace gameplay {

void CameraControls::FixedUpdate() {
    if (!player) return;
    playerPosition = player->transform().position();
    engine::Transform& t = transform();
    t.SetPosition(engine::math::SmoothDamp(t.position(), playerPosition + offset, velocity, cameraSmoothing,
                                           engine::Time::deltaTime()));
}

}  // namespace gameplay
