#pragma once
// The in-level interface of a level scene, laid out on the 1920x1080 reference canvas: the HUD
// (rank, progress, gold with its coin, pause, zipline and jump buttons, the joysticks), the start
// screen, the pause menu and the leave confirmation, the level-failed panel with its revive, the
// end window, the ad break and loading screens and the zones' pop-ups. Every button works with a
// mouse or a finger and with the keys: on the screen on top the arrows move the focus bar, Enter
// or Space presses, Escape backs out of a pop-up and otherwise is the back key (pause, resume).
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace play {
class UIManager;
}

namespace content {

struct LevelInterfaceOptions {
    std::string caption;     // "LEVEL 1", shown on the start screen
    bool openWorld = false;  // manual joystick and the jump button
};

struct LevelInterface {
    play::UIManager* ui = nullptr;
    engine::GameObject* zipButton = nullptr;
    engine::Animator* hintAnimator = nullptr;
    engine::Text* hintText = nullptr;
    engine::Text* timerText = nullptr;  // the challenge timer display's text
};

LevelInterface BuildLevelInterface(engine::Engine& engine, const LevelInterfaceOptions& options);

}  // namespace content
