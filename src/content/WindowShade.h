#pragma once
// A shade over the whole screen while any of a level's windows shows (pause, leave question,
// failed panel, the zones' pop-ups): what lies under a window (the HUD, the joystick, the pause
// button) is dimmed and takes no taps until the window goes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace content {

class WindowShade : public engine::Component {
public:
    engine::Handle<engine::GameObject> shade;  // a full-screen image under the windows
    std::vector<engine::Handle<engine::GameObject>> windows;

    void LateUpdate() override;
};

}  // namespace content
