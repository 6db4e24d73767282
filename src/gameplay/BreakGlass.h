#pragma once
// A glass pane made of pieces held in place until the player's runner enters its volume: then the
// pieces become dynamic bodies and fall and scatter, and the runner's sound source plays the glass
// sound once. When the runner leaves, the volume switches off so the pane cannot react again.
// The pieces take part in the physics only while they can move: an unbroken pane's pieces and
// pieces that have come to rest (asleep) lie where they are with their bodies and colliders off,
// since nothing in a course can push them (their layer meets only the level).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Rigidbody;
}

namespace gameplay {

class BreakGlass : public engine::Component {
public:
    std::vector<engine::Handle<engine::Rigidbody>> rigid;  // scene value: the pieces

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void FixedUpdate() override;

    bool broken() const { return broken_; }

private:
    bool broken_ = false;
    size_t moving_ = 0;  // released pieces not yet at rest
};

}  // namespace gameplay
