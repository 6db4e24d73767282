#pragma once
// The in-level user interface. Only the fields the runner and the zipline read are here so far; the
// screens and their operations come with the in-level UI work.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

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
    engine::Handle<engine::GameObject> ziplineBtn;                    // the zipline button

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace play
