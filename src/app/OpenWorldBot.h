#pragma once
// A test driver for the open worlds, outside the game's components, that plays as a person does:
// it taps the start screen and START, waits for the invitation and taps its PLAY, and once the
// ad break has started challenge level 0 it walks the runner to each checkpoint of the chain in turn
// by moving a finger on the manual joystick in the orbit camera's frame. Every tap and drag goes
// through the engine's pointer input at the controls' screen positions. It stops when the level is
// won (the won panel shows), when its countdown runs out, or at its own time limit.
#include <string>

#include "app/ButtonTapper.h"
#include "engine/core/Engine.h"

namespace app {

class OpenWorldBot {
public:
    static constexpr double kStartDelay = 1.0;     // game seconds after the scene starts
    static constexpr double kTimeLimit = 240.0;    // game seconds after the challenge starts
    static constexpr double kInviteLimit = 120.0;  // game seconds to wait for the invitation
    static constexpr double kTapRetry = 0.5;       // game seconds between taps of the same screen
    static constexpr int kButtonFinger = 2;        // the pointer its taps use (the stick has 1)
    static constexpr float kStickTravel = 150.f;   // screen pixels of full deflection

    // `standStill`: take the challenge and let its countdown run out (a picture of the time-up
    // panel); the bot is done when that panel shows.
    OpenWorldBot(engine::Engine& engine, std::string world, bool standStill = false)
        : e_(engine), world_(std::move(world)), standStill_(standStill) {}

    void BeforeFrame();
    bool done() const { return done_; }
    bool won() const { return won_; }
    // What it set out to do: won, or (standing still) seen the time-up panel.
    bool succeeded() const { return standStill_ ? timedOut_ : won_; }
    int reached() const { return reached_; }
    int total() const { return total_; }
    double seconds() const { return seconds_; }
    // "bricks: challenge level 0 won in T s, checkpoints 4 / 4" or "... not won ...".
    std::string ResultLine() const;

private:
    enum class Step { StartScreen, Invitation, AdBreak, Walking };
    // A finger's tap on the middle of `button` when it is shown; false when it is not (or a tap
    // went in too recently).
    bool Tap(const engine::GameObject* button);
    void Walk();
    void Finish(bool won);

    engine::Engine& e_;
    std::string world_;
    bool standStill_ = false, timedOut_ = false;
    Step step_ = Step::StartScreen;
    bool fingerDown_ = false, done_ = false, won_ = false;
    double startTime_ = 0.0, seconds_ = 0.0, invitedFrom_ = 0.0;
    ButtonTapper tapper_{e_, kButtonFinger, kTapRetry};
    int level_ = 0, reached_ = 0, total_ = 0;
};

}  // namespace app
