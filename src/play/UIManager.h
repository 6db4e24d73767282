#pragma once
// The in-level user interface. Only the fields the runner, the course volumes, the zipline and the
// race progress read are here so far; the screens and their operations come with the in-level UI
// work.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace gameplay {
class FloatingJoystickAuto;
class FloatingJoystickManual;
}  // namespace gameplay

namespace play {

class UIManager : public engine::Component {
public:
    // The level's one UI: the first created; cleared when it is destroyed.
    inline static UIManager* Instance = nullptr;

    engine::Handle<gameplay::FloatingJoystickAuto> AutoJoyStick;      // read by the runner in auto mode
    engine::Handle<gameplay::FloatingJoystickManual> ManualJoystick;  // read in manual mode
    engine::Handle<engine::GameObject> ziplineBtn;                    // the zipline button (has a Button)
    engine::Handle<engine::GameObject> LevelFailed;                   // panel shown on a fall
    engine::Handle<engine::Text> progressValueText;                   // "37%"
    engine::Handle<engine::Text> playerPos;                           // the player's "1st", "2nd", ...
    engine::Handle<engine::Text> checkPointReamaing;                  // "Progress : 3 / 5"
    engine::Handle<engine::GameObject> Show_Confettiparticle;         // confetti of a won challenge
    engine::Handle<engine::GameObject> endGameWindow;
    engine::Handle<engine::GameObject> ShowTimer;  // the challenge timer display

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace play
