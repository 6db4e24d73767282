#pragma once
// The model component of a character (its animation controllers, trails, price and voice). Only the
// voice flag that the runner's jumps read and the hand trails the level switches on are here so
// far; the rest comes with the character shop.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/present/TrailRenderer.h"

namespace menus {

class ChangeAnimator : public engine::Component {
public:
    static constexpr float kTrailDelay = 0.1f;  // seconds after the model is placed

    bool FemalJumpAudio = false;  // scene value: jumps and vaults use the female jump clip
    std::array<engine::Handle<engine::TrailRenderer>, 2> trails;  // scene value: the hand trails

    // Switches the hand trails on a moment after the model is placed, so that they do not draw a
    // streak from where the model was made to where it stands.
    engine::Routine EnableTrails() {
        engine::Handle<ChangeAnimator> self(this);
        co_await engine::WaitForSeconds{kTrailDelay};
        if (!self) co_return;
        for (auto& trail : trails)
            if (trail) trail->gameObject().SetActive(true);
    }
};

}  // namespace menus
