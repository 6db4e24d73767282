#pragma once
// A test driver for rooftop levels, outside the game's components: before every frame it looks at
// the course below and ahead of the player's runner and moves a finger on the auto joystick toward
// the centre line of that platform, through the engine's pointer input like a real touch. It
// presses start (the level controller's StartGame, until the start screen exists), taps the
// zipline button when it shows, and counts falls; a fall puts the runner back at its last
// checkpoint the way a revive does, until the in-level UI's revive exists.
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace app {

class AutoplayBot {
public:
    static constexpr double kStartDelay = 1.0;    // game seconds after the scene starts
    static constexpr double kTimeLimit = 300.0;   // game seconds after the start
    static constexpr float kLookAhead = 4.f;      // metres ahead of the runner where the platform is read
    static constexpr float kSteerGain = 0.6f;     // stick deflection per metre off the centre line
    static constexpr float kStickTravel = 150.f;  // canvas units of full deflection
    static constexpr float kSideSearch = 8.f;     // metres to either side searched for the next roof

    // steers false: a person plays; the bot only presses start and revives after a fall, the two
    // steps whose screens do not exist yet.
    AutoplayBot(engine::Engine& engine, int level, bool steers = true)
        : e_(engine), level_(level), steers_(steers) {}

    // Call before every frame.
    void BeforeFrame();
    bool done() const { return done_; }
    bool finished() const { return finished_; }
    // "level N: finished rank R of K in T s, falls F" or "level N: not finished ...".
    std::string ResultLine() const;
    int falls() const { return falls_; }
    int rank() const { return rank_; }
    int runners() const { return runners_; }
    double raceSeconds() const { return raceSeconds_; }

private:
    void Steer();
    void TapZiplineButton();
    void Revive();
    void Finish(bool finished);

    engine::Engine& e_;
    int level_;
    bool steers_;
    bool started_ = false, fingerDown_ = false, done_ = false, finished_ = false;
    double startTime_ = 0.0, raceSeconds_ = 0.0;
    int falls_ = 0, rank_ = 0, runners_ = 0;
    long long zipTapFrame_ = -1;
};

}  // namespace app
