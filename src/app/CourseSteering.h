#pragma once
// Where a player's thumb puts the auto joystick on a rooftop course, by skill. It reads the course
// as a player's eyes do (the roof below a point ahead, the roofs to either side across a gap, the
// speed strips ahead) and gives the stick's deflection toward the line that player takes:
//   - the default skill (0.5) runs the centre line of the roof ahead, as the autoplay bot always has;
//   - above it the player also steers onto the speed strips, which lie in a lane to one side of the
//     centre line, each strip with a chance that grows to every strip at 1 (the expert's line);
//   - below it the thumb reacts late and steers short, and at 0 hardly corrects at all.
// Seeded: the same seed goes for the same strips.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"

namespace gameplay {
class Obstacles;
class PlayerScript;
}  // namespace gameplay

namespace app {

class CourseSteering {
public:
    static constexpr float kDefaultSkill = 0.5f;
    static constexpr float kLookAhead = 4.f;    // metres ahead of the runner where the roof is read
    static constexpr float kSteerGain = 0.6f;   // stick deflection per metre off the chosen line
    static constexpr float kSideSearch = 8.f;   // metres to either side searched for the next roof
    static constexpr float kStripSight = 18.f;  // metres ahead from which a strip gone for is aimed at
    static constexpr float kJumpHeight = 4.f;   // metres a runner rises over its roof in a jump

    CourseSteering(float skill, uint64_t seed);

    // Forgets the course (a new level was loaded, or the same one again).
    void Reset();
    // The deflection (-1 full left .. 1 full right) for this frame; `dt` is the frame's game time.
    float Deflection(engine::Engine& engine, const gameplay::PlayerScript& runner, float dt);
    float skill() const { return skill_; }

private:
    struct Strip {
        engine::Handle<gameplay::Obstacles> volume;
        bool goneFor = false;
    };
    void ReadStrips(engine::Engine& engine);

    float skill_;
    uint64_t seed_;
    engine::Random random_;
    bool stripsRead_ = false;
    std::vector<Strip> strips_;  // read once a course, in course order
    float held_ = 0.f;           // the deflection the thumb holds now (a slow thumb lags the wanted one)
};

}  // namespace app
