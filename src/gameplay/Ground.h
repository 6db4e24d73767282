#pragma once
// The kill volume below a course. The player's runner falling in ends the run with the
// level-failed panel (its revive lives with the in-level UI); an opponent is put back at its last
// checkpoint with its speeds reset and its velocity kept.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gameplay {

class Enemy;
class PlayerScript;

class Ground : public engine::Component {
public:
    engine::Handle<PlayerScript> player;  // looked up when the scene starts
    engine::Handle<Enemy> enemy;          // the last opponent that fell in

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace gameplay
