#include "app/CourseSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "gameplay/Obstacles.h"
#include "gameplay/PlayerScript.h"

namespace app {
namespace {
constexpr uint64_t kSeedMix = 0x5ee71e5ULL;
}

CourseSteering::CourseSteering(float skill, uint64_t seed)
    : skill_(std::clamp(skill, 0.f, 1.f)), seed_(seed), random_(seed ^ kSeedMix) {}

void CourseSteering::Reset() {
    stripsRead_ = false;
    strips_.clear();
    held_ = 0.f;
    random_.Seed(seed_ ^ kSeedMix);
}

void CourseSteering::ReadStrips(engine::Engine& e) {
    stripsRead_ = true;
    strips_.clear();
    // The chance of going for a strip: none at the default skill, every one at 1.
    const float chance = std::clamp((skill_ - kDefaultSkill) / (1.f - kDefaultSkill), 0.f, 1.f);
    if (chance <= 0.f) return;
    for (gameplay::Obstacles* o : e.FindObjectsOfType<gameplay::Obstacles>())
        if (o->obstaclesType == gameplay::Obstacles::ObstaclesTypes::SideBooster)
            strips_.push_back({engine::Handle<gameplay::Obstacles>(o), random_.value() < chance});
}

float CourseSteering::Deflection(engine::Engine& e, const gameplay::PlayerScript& runner, float dt) {
    if (!stripsRead_) ReadStrips(e);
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
    if (!hit) return held_ = 0.f;
    float line = hit->transform().position().x;
    // A strip ahead on this roof that this player goes for: its lane is the line until it is passed.
    for (const Strip& s : strips_) {
        if (!s.goneFor || !s.volume) continue;
        engine::Vec3 strip = s.volume->transform().position();
        float ahead = strip.z - at.z;
        // On this roof: the strip's top below the runner, by no more than a jump takes it up.
        float below = at.y - (strip.y - 1.f);
        if (ahead > -0.5f && ahead < kStripSight && below > -0.5f && below < kJumpHeight) {
            line = strip.x;
            break;
        }
    }
    float wanted = engine::math::Clamp((line - at.x) * kSteerGain, -1.f, 1.f);
    if (skill_ >= kDefaultSkill) return held_ = wanted;
    // A weaker thumb: a shorter correction, reached late.
    float reach = 0.25f + 1.5f * skill_;     // of the wanted deflection (1 at the default skill)
    float quickness = 0.5f + 19.f * skill_;  // per second toward it
    held_ += (wanted * reach - held_) * std::min(1.f, quickness * dt);
    return held_;
}

}  // namespace app
