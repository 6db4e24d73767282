/*
 * Plays one challenge level of an open-world scene by queuing pointer events, while reading the
 * game's state from the GameManager and UIManager instances. BeforeFrame is a state machine: it
 * gets past the start screen, accepts the invitation, waits until the level is shown, then walks
 * from checkpoint to checkpoint with a finger held on the joystick. Finish records the outcome and
 * lifts that finger, and ResultLine puts it into words.
 */
#include "app/OpenWorldBot.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/present/RectTransform.h"
#include "gameplay/PlayerScript.h"
#include "play/CheckPointTrigger.h"
#include "play/GameManager.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/UIManager.h"

namespace app {

namespace {
constexpr engine::Vec2 kFingerHome{420.f, 260.f};  // screen pixels, inside the joystick's half
constexpr int kStickFinger = 1;
constexpr float kArrived = 1.f;  // metres: close enough to stop steering

bool Shown(const engine::Handle<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Null when the parent is gone or has no such child; Tap is handed the result as it is.
const engine::GameObject* Child(const engine::Handle<engine::GameObject>& parent, std::string_view name) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

bool OpenWorldBot::Tap(const engine::GameObject* button) {
    return tapper_.Tap(button);
}

// A call handles one step, and a change of step takes effect at the next call. Once done_ is set,
// calls do nothing.
void OpenWorldBot::BeforeFrame() {
    if (done_) return;
    play::GameManager* game = play::GameManager::Instance;
    play::UIManager* ui = play::UIManager::Instance;
    if (!game || !ui) {
        if (e_.time() > 5.0) {
            engine::Log::Error("open-world autoplay: the scene has no level controller or level UI");
            done_ = true;
        }
        return;
    }
    switch (step_) {
        case Step::StartScreen:
            if (e_.time() < kStartDelay) return;
            if (game->gameStarted) {
                step_ = Step::Invitation;
                invitedFrom_ = e_.time();
                return;
            }
            // The second button is tried only if the first tap did not go through, for example
            // because that button is hidden.
            if (!Tap(ui->StartBtn.get())) Tap(ui->gameStartButton.get());
            return;
        case Step::Invitation:
            if (e_.time() - invitedFrom_ > kInviteLimit) {
                engine::Log::Error("open-world autoplay: no invitation within {} s", kInviteLimit);
                Finish(false);
                return;
            }
            if (Tap(Child(ui->levelSelectionPopUp, "PlayChallengeButton"))) {
                // The level is noted at the moment of the tap, and the later steps keep to this
                // number.
                level_ = game->i;
                step_ = Step::AdBreak;
            }
            return;
        case Step::AdBreak:
            // The range is checked before the index is used: -1 cast to size_t would become a huge
            // index. Walking indexes `levels` without a check and relies on this one.
            if (!game->isLevelSelected || level_ < 0 || level_ >= static_cast<int>(game->levels.size()) ||
                !Shown(game->levels[static_cast<size_t>(level_)]))
                return;
            // The clock starts when the level is shown, so the wait before it is not counted in
            // the result.
            startTime_ = e_.time();
            if (auto* stats = game->levels[static_cast<size_t>(level_)]->GetComponent<play::LevelStats>())
                total_ = stats->totalCheckPointCounter;
            step_ = Step::Walking;
            return;
        case Step::Walking:
            break;
    }
    engine::GameObject* level = game->levels[static_cast<size_t>(level_)].get();
    auto* stats = level ? level->GetComponent<play::LevelStats>() : nullptr;
    reached_ = stats ? stats->checkPointCounterRemaining : 0;
    // The win is tested before the losses, so an end window that appears in the frame the time
    // limit passes still counts as won.
    if (Shown(ui->endGameWindow)) {
        Finish(true);
        return;
    }
    auto* countdown = level ? level->GetComponent<play::LevelTimer>() : nullptr;
    if ((countdown && countdown->isLevelFailed()) || Shown(ui->LevelFailed) ||
        e_.time() - startTime_ > kTimeLimit) {
        // Only the game's own failure screen counts as timed out; the bot's kTimeLimit alone gives
        // "not won".
        timedOut_ = Shown(ui->LevelFailed);
        Finish(false);
        return;
    }
    if (!standStill_) Walk();
}

void OpenWorldBot::Walk() {
    gameplay::PlayerScript* runner = play::GameManager::Instance->player.get();
    auto* next = e_.FindObjectOfType<play::CheckPointTrigger>();  // the chain shows one at a time
    // A finger at home is a centred stick, so with no runner, no checkpoint, or one within
    // kArrived, the runner is not steered.
    engine::Vec2 finger = kFingerHome;
    if (runner && next) {
        engine::Vec3 to = next->transform().position() - runner->transform().position();
        to.y = 0.f;
        if (engine::math::Magnitude(to) > kArrived) {
            engine::Vec3 forward = engine::math::kForward, right = engine::math::kRight;
            if (runner->ManualCameraTransform) {
                forward = runner->ManualCameraTransform->transform().forward();
                right = runner->ManualCameraTransform->transform().right();
            }
            // Flattened before normalising, so a camera that looks down does not weaken the stick.
            forward.y = right.y = 0.f;
            engine::Vec3 dir = engine::math::Normalize(to);
            // The direction is split along the camera's axes, because the stick is relative to the
            // view. With forward +z and right +x, a checkpoint 3 m right and 4 m ahead gives (0.6,
            // 0.8), always a full-length push.
            engine::Vec2 stick{glm::dot(dir, engine::math::Normalize(right)),
                               glm::dot(dir, engine::math::Normalize(forward))};
            finger = kFingerHome + stick * kStickTravel;
        }
    }
    engine::Input& input = e_.input();
    // The finger goes down once, at home, and later frames only move it, so the game sees one long
    // drag.
    if (!fingerDown_) {
        input.QueuePointer({kStickFinger, engine::PointerPhase::Down, kFingerHome});
        fingerDown_ = true;
    }
    input.QueuePointer({kStickFinger, engine::PointerPhase::Move, finger});
}

void OpenWorldBot::Finish(bool won) {
    done_ = true;
    won_ = won;
    // startTime_ is set on entering Walking, so a run that ends earlier reports 0 seconds.
    seconds_ = step_ == Step::Walking ? e_.time() - startTime_ : 0.0;
    if (fingerDown_) e_.input().QueuePointer({kStickFinger, engine::PointerPhase::Up, kFingerHome});
}

std::string OpenWorldBot::ResultLine() const {
    // Before the end this shows the time walked so far, so the line can also be asked for in
    // mid-run.
    double shown = done_ ? seconds_ : (step_ == Step::Walking ? e_.time() - startTime_ : 0.0);
    return fmt::format("{}: challenge level {} {} in {:.1f} s, checkpoints {} / {}", world_, level_,
                       won_ ? "won" : (timedOut_ ? "timed out" : "not won"), shown, reached_, total_);
}

}  // namespace app
