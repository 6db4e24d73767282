#pragma once
// Plays a window's "In" clip each time the window is shown, however it was shown (the flows show
// most windows by activating them).
#include "engine/core/Component.h"

namespace content {

class WindowOpener : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace content
