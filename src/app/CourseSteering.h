#pragma once
// Where a player's thumb puts the auto joystick on a rooftop course, by skill. It reads the course
// as a player's eyes do (the roof below a point ahead, the roofs to either side across a gap) and
// gives the stick's deflection toward the centre line of the roof ahead:
//   - from the default skill (0.5) up the thumb is there at once, as the autoplay bot always was
//     (every pad and strip of today's courses spans the roof, so no better line exists);
//   - below it the thumb reacts late and steers short, and at 0 hardly corrects at all.

#include "engine/core/Math.h"

namespace gameplay {
class PlayerScript;
}  // namespace gameplay

namespace app {

class CourseSteering {
public:
    static constexpr float kDefaultSkill = 0.5f;
    static constexpr float kLookAhead = 4.f;   // metres ahead of the runner where the roof is read
    static constexpr float kSteerGain = 0.6f;  // stick deflection per metre off the chosen line
    static constexpr float kSideSearch = 8.f;  // metres to either side searched for the next roof

    explicit CourseSteering(float skill);

    // Forgets the course (a new level was loaded).
    void Reset();
    // The deflection (-1 full left .. 1 full right) for this frame; `dt` is the frame's game time.
    float Deflection(const gameplay::PlayerScript& runner, float dt);
    float skill() const { return skill_; }

private:
    float skill_;
    float held_ = 0.f;  // the deflection the thumb holds now (a slow thumb lags the wanted one)
};

}  // namespace app
