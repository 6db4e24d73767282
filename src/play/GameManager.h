#pragma once
// The level controller: dresses the runners, starts, pauses and ends the race. Only the fields the
// runner reads are here so far; the operations come with the level-run work.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace menus {
class ChangeAnimator;
}

namespace play {

class GameManager : public engine::Component {
public:
    // The level's one controller: the first created; cleared when it is destroyed.
    inline static GameManager* Instance = nullptr;

    bool gameStarted = false;  // the race has been started; set once and never cleared
    engine::Handle<menus::ChangeAnimator> changeAnimatorScript;  // the player's model component

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace play
