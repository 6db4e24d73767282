#pragma once
// Hides the character zones and shows them again half a second later, so each picks its offer anew.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class ResetPlayerSelection : public engine::Component {
public:
    static constexpr float kAgainDelay = 0.5f;

    std::vector<engine::Handle<engine::GameObject>> selectInGamePlayers;

    void ResetIt();
    void activeItAgain();
    std::span<const engine::MethodEntry> InvokableMethods() const override;
};

}  // namespace play
