#pragma once
// Turns its object about the vertical axis at a steady rate: the menu's character preview.
#include "engine/core/Component.h"

namespace menus {

class TurnTable : public engine::Component {
public:
    float degreesPerSecond = 30.f;  // scene value

    void Update() override;
};

}  // namespace menus
