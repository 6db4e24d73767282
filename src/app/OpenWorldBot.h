#pragma once
// A test driver for the open worlds, outside the game's components: it presses start, takes
// challenge level 0 (what the invitation's play button does) and walks the runner to each
// checkpoint of the chain in turn by moving a finger on the manual joystick, through the engine's
// pointer input like a real touch, in the orbit camera's frame. It stops when the level is won
// (the win window shows), when its countdown runs out, or at its own time limit.
#include <string>

#include "engine/core/Engine.h"

namespace app {

class OpenWorldBot {
public:
    static constexpr double kStartDelay = 1.0;    // game seconds after the scene starts
    static constexpr double kTimeLimit = 240.0;   // game seconds after the start
    static constexpr float kStickTravel = 150.f;  // canvas units of full deflection

    OpenWorldBot(engine::Engine& engine, std::string world) : e_(engine), world_(std::move(world)) {}

    void BeforeFrame();
    bool done() const { return done_; }
    bool won() const { return won_; }
    int reached() const { return reached_; }
    int total() const { return total_; }
    double seconds() const { return seconds_; }
    // "bricks: challenge level 0 won in T s, checkpoints 4 / 4" or "... not won ...".
    std::string ResultLine() const;

private:
    void Walk();
    void Finish(bool won);

    engine::Engine& e_;
    std::string world_;
    bool started_ = false, selected_ = false, fingerDown_ = false, done_ = false, won_ = false;
    double startTime_ = 0.0, seconds_ = 0.0;
    int reached_ = 0, total_ = 0;
};

}  // namespace app
