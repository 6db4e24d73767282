#pragma once
// The model component of a character (its animation controllers, trails, price and voice). Only the
// voice flag that the runner's jumps read is here so far; the rest comes with the character shop.
#include "engine/core/Component.h"

namespace menus {

class ChangeAnimator : public engine::Component {
public:
    bool FemalJumpAudio = false;  // scene value: jumps and vaults use the female jump clip
};

}  // namespace menus
