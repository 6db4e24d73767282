#include "app/CourseSteering.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "gameplay/PlayerScript.h"

namespace app {

CourseSteering::CourseSteering(float skill) : skill_(std::clamp(skill, 0.f, 1.f)) {}

void CourseSteering::Reset() {
    held_ = 0.f;
}

float CourseSteering::Deflection(const gameplay::PlayerScript& runner, float dt) {
    engine::Vec3 at = runner.transform().position();
    // The roof under a point ahead: its centre line is where the runner should be.
    auto hit = engine::Physics::Raycast(at + engine::Vec3(0.f, 2.f, kLookAhead), {0.f, -1.f, 0.f}, 40.f,
                                        runner.environment);
    // Nothing straight ahead (a gap to a roof set to one side): look across for the nearest roof,
    // as a person looks at where the next roof is.
    for (float ahead = kLookAhead; !hit && ahead <= 3.f * kLookAhead; ahead += kLookAhead)
        for (float side = 1.f; !hit && side <= kSideSearch; side += 1.f)
            for (float sign : {-1.f, 1.f}) {
                hit = engine::Physics::Raycast(at + engine::Vec3(sign * side, 2.f, ahead), {0.f, -1.f, 0.f},
                                               40.f, runner.environment);
                if (hit) break;
            }
    float wanted =
        hit ? engine::math::Clamp((hit->transform().position().x - at.x) * kSteerGain, -1.f, 1.f) : 0.f;
    if (skill_ >= kDefaultSkill) {
        held_ = wanted;
        return held_;
    }
    // A weaker thumb: a shorter correction, reached late.
    float reach = 0.25f + 1.5f * skill_;     // of the wanted deflection (1 at the default skill)
    float quickness = 0.5f + 19.f * skill_;  // per second toward it
    held_ += (wanted * reach - held_) * std::min(1.f, quickness * dt);
    return held_;
}

}  // namespace app
