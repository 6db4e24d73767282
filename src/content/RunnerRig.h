#pragma once
// The player's runner as the scenes build it: a capsule body (0.3 m radius, 1.8 m tall, its root
// at the capsule's centre) with ray markers at foot and head height, a model child with the runner
// animation controller, take-off and landing puffs, a speed effect, a trail and the runner's
// sound source.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace gameplay {
class Enemy;
class PlayerScript;
}  // namespace gameplay

namespace content {

struct RunnerRigOptions {
    bool testManual = false;
    float mass = 1.f;              // kg: jump strengths are impulses, so this sets the jump heights
    bool placeholderModel = true;  // a capsule model; false when the level controller dresses the runner
    engine::Transform* parent = nullptr;
};

inline constexpr float kRunnerRadius = 0.3f;
inline constexpr float kRunnerHeight = 1.8f;
inline constexpr float kRunnerMarkerInset = 0.1f;  // ray markers sit this far inside the ends

// `feet`: where the bottom of the capsule rests.
gameplay::PlayerScript& BuildPlayerRunner(engine::Engine& engine, engine::Vec3 feet,
                                          RunnerRigOptions options = {});
// An opponent with the same body, markers and puffs, tagged "Enemy", with a DistanceMeter; its
// model comes from the level controller.
gameplay::Enemy& BuildOpponentRunner(engine::Engine& engine, engine::Vec3 feet, engine::Transform* parent);

}  // namespace content
