/*
 * On enable, this measures how far the orbit camera's target is from the level's start point and,
 * within `kOnStart`, turns the camera along the start's forward direction.
 */
#include "content/ChallengeStartView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "gameplay/CameraRotate.h"
#include "play/LevelStats.h"

namespace content {

void ChallengeStartView::OnEnable() {
    auto* stats = gameObject().GetComponent<play::LevelStats>();
    auto* orbit = engine().FindObjectOfType<gameplay::CameraRotate>();
    if (!stats || !stats->playerTransform || !orbit || !orbit->targetObject) return;
    const engine::Transform& start = stats->playerTransform->transform();
    engine::Vec3 runner = orbit->targetObject->transform().position();
    engine::Vec3 apart = runner - start.position();
    // Height is left out, so only horizontal distance decides.
    apart.y = 0.f;
    if (engine::math::Magnitude(apart) > kOnStart) return;
    engine::Vec3 ahead = start.forward();
    // Yaw is measured from +Z: a start facing +X gives 90 degrees.
    float yaw = std::atan2(ahead.x, ahead.z) * engine::math::kRad2Deg;
    orbit->transform().SetRotation(engine::math::Euler(kPitch, yaw, 0.f));
    orbit->Init();  // the orbit goes on from this view
}

}  // namespace content
