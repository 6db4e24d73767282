#pragma once
// The player's runner as the scenes build it: a capsule body (0.3 m radius, 1.8 m tall, its root
// at the capsule's centre) with ray markers at foot and head height, a model child with the runner
// animation controller, take-off and landing puffs, a speed effect, a trail and the runner's
// sound source.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace gameplay {
class PlayerScript;
}

namespace content {

struct RunnerRigOptions {
    bool testManual = false;
    float mass = 1.f;  // kg: jump strengths are impulses, so this sets the jump heights
};

inline constexpr float kRunnerRadius = 0.3f;
inline constexpr float kRunnerHeight = 1.8f;
inline constexpr float kRunnerMarkerInset = 0.1f;  // ray markers sit this far inside the ends

// `feet`: where the bottom of the capsule rests.
gameplay::PlayerScript& BuildPlayerRunner(engine::Engine& engine, engine::Vec3 feet,
                                          RunnerRigOptions options = {});

}  // namespace content
