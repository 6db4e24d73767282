#pragma once
// The countdown of an open-world challenge level, standing in for LevelTimer's own countdown until
// the level loop's work adds it there (LevelTimer keeps only its completion flag so far). It sits
// on the level object beside LevelStats and LevelTimer: each time the level becomes active it
// starts again from `levelTime`; it shows the time left as "01:15:50" (minutes, seconds,
// hundredths) and stops when the level's LevelTimer is marked complete; at 0 the level fails: the
// level-failed panel shows, the timer display hides, the level object is deactivated and the
// controller goes back one level.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace content {

class ChallengeCountdownStandIn : public engine::Component {
public:
    float levelTime = 60.f;                  // scene value: seconds allowed
    engine::Handle<engine::Text> timerText;  // may be empty

    float currentTime() const { return currentTime_; }
    bool failed() const { return failed_; }

    void OnEnable() override;
    void Update() override;

private:
    void Fail();
    float currentTime_ = 0.f;
    bool failed_ = false;
};

}  // namespace content
