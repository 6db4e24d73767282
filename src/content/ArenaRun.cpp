/*
 * Holds the runner still, releases it after a delay and watches its movement. Start closes the
 * input gate and schedules Go by name; Go opens the gate again. Each physics step compares the
 * runner's contact flags with the copies from the step before, logs the changes and returns a
 * fallen runner to the start.
 */
#include "content/ArenaRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "play/GameManager.h"

namespace content {

std::span<const engine::MethodEntry> ArenaRun::InvokableMethods() const {
    // Invoke in Start names Go by string, so that string and the one in this table must match.
    static const engine::MethodEntry methods[] = {engine::Method<&ArenaRun::Go>("Go")};
    return methods;
}

void ArenaRun::Start() {
    if (!runner) return;
    runner->canMove = false;
    Invoke("Go", goDelay);
}

void ArenaRun::Go() {
    if (!runner) return;
    // Until the level controller's start exists, the arena starts the run itself with the same
    // three writes: the race flag, the runner's input gate and, in auto mode, its run animation.
    if (play::GameManager::Instance) play::GameManager::Instance->gameStarted = true;
    runner->canMove = true;
    if (!manual && runner->playerAnimator)
        runner->playerAnimator->SetBool(gameplay::runner_animation::CanRun, true);
    engine::Log::Info("arena: go, {} mode", runner->autoMoveMode() ? "auto" : "manual");
}

void ArenaRun::Note(const char* what) const {
    engine::Vec3 p = runner->transform().position();
    engine::Log::Info("arena: {} at x={:.2f} y={:.2f} z={:.2f} (t={:.2f}s)", what, p.x, p.y, p.z,
                      engine().time());
}

void ArenaRun::FixedUpdate() {
    if (!runner) return;
    const gameplay::PlayerScript& r = *runner;
    // The copies start as false, so a runner already on the ground at the first step logs
    // "landed". They are updated only after the four comparisons.
    if (r.grounded != grounded_) Note(r.grounded ? "landed" : "took off");
    if (r.onFrontWallSecondary != climbing_) Note(r.onFrontWallSecondary ? "climbing" : "over the top");
    if (r.onLeftWall != leftWall_) Note(r.onLeftWall ? "on the left wall" : "off the left wall");
    if (r.onRightWall != rightWall_) Note(r.onRightWall ? "on the right wall" : "off the right wall");
    grounded_ = r.grounded;
    climbing_ = r.onFrontWallSecondary;
    leftWall_ = r.onLeftWall;
    rightWall_ = r.onRightWall;

    if (r.transform().position().y < fallY) {
        Note("fell off the course");
        runner->transform().SetPosition(start);
        // Without this the runner would arrive at the start still carrying its falling speed.
        if (runner->playerRigidbody) runner->playerRigidbody->SetVelocity(engine::Vec3(0.f));
        runner->ResetMovementValues();
        ++restarts_;
        engine::Log::Info("arena: back at the start ({} restarts)", restarts_);
    }
}

}  // namespace content
