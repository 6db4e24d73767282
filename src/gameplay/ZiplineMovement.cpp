/*
 * Runs a ride as a small state machine around isOnZipline_. StartZip puts the ride's listener on
 * the shared button, and the click calls StartZipline, which places the runner at the start and
 * takes control away. From then on each physics step sets the velocity and tests for arrival,
 * until EndZipline gives control and gravity back.
 */
#include "gameplay/ZiplineMovement.h"

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "engine/present/Button.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "menus/SoundManager.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {

PlayerScript* Runner() {
    return play::GameManager::Instance ? play::GameManager::Instance->player.get() : nullptr;
}

engine::GameObject* ButtonObject() {
    return play::UIManager::Instance ? play::UIManager::Instance->ziplineBtn.get() : nullptr;
}

// Switches script and capsule together; rood is the opposite, active just while control is off.
void SetRunnerControl(PlayerScript& runner, bool on) {
    runner.SetEnabled(on);
    if (auto* capsule = runner.gameObject().GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(on);
    if (runner.rood) runner.rood->SetActive(!on);
}

}  // namespace

// Invoke finds its target by name in this table, so the string in Start must match an entry here.
std::span<const engine::MethodEntry> ZiplineMovement::InvokableMethods() const {
    static const engine::MethodEntry methods[] = {engine::Method<&ZiplineMovement::Givevalues>("Givevalues")};
    return methods;
}

void ZiplineMovement::Start() {
    Invoke("Givevalues", kTakeValuesDelay);
    MakeRideListener();
}

void ZiplineMovement::MakeRideListener() {
    // An existing listener is kept, so both callers may run in either order.
    if (ride_) return;
    // The listener may be held by the button, so it captures a handle and does nothing once this
    // ride is gone.
    engine::Handle<ZiplineMovement> self(this);
    ride_ = engine::UiEvent<>::Share([self] {
        if (self) self->StartZipline();
    });
}

void ZiplineMovement::Givevalues() {
    PlayerScript* runner = Runner();
    if (!runner) return;
    rb = runner->gameObject().GetComponent<engine::Rigidbody>();
    animator = runner->playerAnimator;
}

void ZiplineMovement::StartZip() {
    engine::GameObject* button = ButtonObject();
    if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) {
        // The button is shared by the ziplines; without clearing it, one click would also start
        // rides bound earlier.
        b->onClick.RemoveAllListeners();
        MakeRideListener();
        b->onClick.AddListener(ride_);
    }
    if (menus::SoundManager::Instance) menus::SoundManager::Instance->PlayButtonPressedSound();
}

void ZiplineMovement::StartZipline() {
    // Fetched again here because the click can come before the delayed call, or that call may have
    // found no runner.
    Givevalues();
    PlayerScript* runner = Runner();
    if (!runner || !ziplineStartPoint || !ziplineEndPoint) return;
    runner->transform().SetPosition(ziplineStartPoint->transform().position());
    isOnZipline_ = true;
    SetRunnerControl(*runner, false);
    runner->transform().LookAt(ziplineEndPoint->transform().position());
    if (animator) animator->SetBool(runner_animation::isOnZipline, true);
    if (rb) rb->SetUseGravity(false);
    if (engine::GameObject* button = ButtonObject()) button->SetActive(false);
}

void ZiplineMovement::FixedUpdate() {
    if (isOnZipline_) MoveAlongZipline();
}

void ZiplineMovement::MoveAlongZipline() {
    if (!ziplineStartPoint || !ziplineEndPoint) return;
    Vec3 end = ziplineEndPoint->transform().position();
    // The direction comes from the two end points, not from the runner's position, so it stays the
    // same throughout the ride.
    Vec3 direction = math::Normalize(end - ziplineStartPoint->transform().position());
    if (rb) rb->SetVelocity(direction * ziplineSpeed);
    PlayerScript* runner = Runner();
    // With neither body nor runner left, the end point stands in: the distance is 0, below 0.5,
    // and the ride ends.
    Vec3 at = rb ? rb->position() : (runner ? runner->transform().position() : end);
    if (math::Distance(at, end) < kArriveDistance) EndZipline();
}

void ZiplineMovement::EndZipline() {
    isOnZipline_ = false;
    if (rb) {
        // Stops the ride's speed before gravity returns, so the runner drops straight down.
        rb->SetVelocity(Vec3(0.f));
        rb->SetUseGravity(true);
    }
    if (PlayerScript* runner = Runner()) SetRunnerControl(*runner, true);
    if (animator) animator->SetBool(runner_animation::isOnZipline, false);
}

}  // namespace gameplay
