#pragma once
// The countdown of an open-world challenge level. When it runs out the level fails: the UI's
// level-failed panel shows, the level object goes and the level before it becomes the next one.
// The countdown stands still while the level is paused (the pause menu, a pop-up, the ad break).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace play {

class LevelTimer : public engine::Component {
public:
    float levelTime = 60.f;                  // scene value: seconds allowed
    engine::Handle<engine::Text> timerText;  // may be empty
    bool islevelComplete = false;            // the level was won: the countdown stops

    float currentTime() const { return currentTime_; }
    bool isLevelFailed() const { return isLevelFailed_; }
    // "{0:00}:{1:00}:{2:00}": minutes, seconds, hundredths; 75.5 s shows 01:15:50.
    static std::string Format(float seconds);

    void OnEnable() override;
    void Update() override;

private:
    void Fail();

    float currentTime_ = 0.f;
    bool isLevelFailed_ = false;
    bool levelFailed_ = false;
};

}  // namespace play
