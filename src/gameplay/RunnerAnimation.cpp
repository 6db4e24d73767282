/*
 * Builds the controller in code: parameters are declared first, then the two plain states, then a
 * half-second state for each move.
 */
#include "gameplay/RunnerAnimation.h"

#include <string>

namespace gameplay::runner_animation {

engine::AnimatorController RunnerController() {
    engine::AnimatorController c("Runner");
    for (std::string_view b : {Grounded, LeftWall, RightWall, FrontWall, CanRun, isOnZipline, NotMainMenu})
        c.AddBool(std::string(b));
    c.AddFloat(std::string(RunJum));
    c.AddFloat(std::string(RunVal));
    c.AddInt(std::string(AnimationID));
    c.AddState("Idle");
    c.AddState("Run");
    // One name serves as both state and trigger: firing "Vault" enters the state "Vault", which
    // hands over to "Run" after 0.5 seconds.
    for (std::string_view move : {Jump, JumpOverObstacles, Vault, Slide}) {
        engine::AnimatorState state;
        state.name = std::string(move);
        state.length = 0.5f;
        state.exitState = "Run";
        c.AddState(std::move(state));
        c.AddTransition(std::string(move), std::string(move));
    }
    return c;
}

}  // namespace gameplay::runner_animation
