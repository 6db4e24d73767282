#pragma once
// Runs the test arena: holds the runner, lets it go a moment after it has initialized (the way a
// level's start button would), logs what it does (take-offs, landings, climbs, wall runs) and puts
// it back at the start when it falls off the course.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace gameplay {
class PlayerScript;
}

namespace content {

class ArenaRun : public engine::Component {
public:
    engine::Handle<gameplay::PlayerScript> runner;
    engine::Vec3 start{0.f};  // where the runner's root goes on a restart
    float goDelay = 1.f;      // seconds of game time; the runner initializes at 0.5 s
    float fallY = -10.f;      // a root below this is back at the start
    bool manual = false;

    std::span<const engine::MethodEntry> InvokableMethods() const override;
    void Start() override;
    void FixedUpdate() override;

    // Lets the runner go: the race is on and input moves it.
    void Go();
    int restarts() const { return restarts_; }

private:
    void Note(const char* what) const;

    bool grounded_ = false, climbing_ = false, leftWall_ = false, rightWall_ = false;
    int restarts_ = 0;
};

}  // namespace content
