#pragma once
// Re-rolls the character zones' offers after a character switch.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class ResetCharactervalue : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> characterModel;  // objects with a SelectInGamePlayer

    void ResetCharacterValues();
};

}  // namespace play
