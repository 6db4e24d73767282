/*
 * Plays one open-world run from the outside, one stage per frame: wait, start the game, select the
 * level, then check for an end and steer. The set-up stages each return, so the game gets a frame
 * to react before the next one. From then on BeforeFrame reads progress from the level's
 * components, and Walk turns the direction to the next checkpoint into a finger position on the
 * stick. Finish freezes the result and lifts the finger, after which BeforeFrame does nothing.
 */
#include "app/OpenWorldBot.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "gameplay/PlayerScript.h"
#include "play/CheckPointTrigger.h"
#include "play/GameManager.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/UIManager.h"

namespace app {

namespace {
constexpr engine::Vec2 kFingerHome{420.f, 260.f};  // screen pixels, inside the joystick's half
constexpr int kStickFinger = 0;
constexpr float kArrived = 1.f;  // metres: close enough to stop steering
}  // namespace

void OpenWorldBot::BeforeFrame() {
    if (done_) return;
    play::GameManager* game = play::GameManager::Instance;
    if (!game) {
        // The controller may appear some frames after the scene, so its absence ends the run only
        // after 5 s. Finish is skipped here, which leaves won_ false and the time at 0.
        if (e_.time() > 5.0) {
            engine::Log::Error("open-world autoplay: the scene has no level controller");
            done_ = true;
        }
        return;
    }
    if (!started_) {
        if (e_.time() < kStartDelay) return;
        game->StartGame();
        started_ = true;
        return;
    }
    if (!selected_) {
        // SelectLevel takes no argument, so the index has to be set before the call.
        game->i = 0;
        game->SelectLevel();
        selected_ = true;
        startTime_ = e_.time();
        if (!game->levels.empty() && game->levels[0])
            if (auto* stats = game->levels[0]->GetComponent<play::LevelStats>())
                total_ = stats->totalCheckPointCounter;
        return;
    }
    auto* stats = !game->levels.empty() && game->levels[0] ? game->levels[0]->GetComponent<play::LevelStats>()
                                                           : nullptr;
    reached_ = stats ? stats->checkPointCounterRemaining : 0;
    play::UIManager* ui = play::UIManager::Instance;
    // The win is tested before the time checks, so a win in the frame where time runs out still
    // counts.
    if (ui && ui->endGameWindow && ui->endGameWindow->activeSelf()) {
        Finish(true);
        return;
    }
    auto* countdown = game->levels.empty() || !game->levels[0]
                          ? nullptr
                          : game->levels[0]->GetComponent<play::LevelTimer>();
    // A level without a countdown can still end here, by the bot's own limit.
    if ((countdown && countdown->isLevelFailed()) || e_.time() - startTime_ > kTimeLimit) {
        Finish(false);
        return;
    }
    Walk();
}

void OpenWorldBot::Walk() {
    gameplay::PlayerScript* runner = play::GameManager::Instance->player.get();
    auto* next = e_.FindObjectOfType<play::CheckPointTrigger>();  // the chain shows one at a time
    engine::Vec2 finger = kFingerHome;
    if (runner && next) {
        engine::Vec3 to = next->transform().position() - runner->transform().position();
        // Height is dropped, so arrival is judged by ground distance alone.
        to.y = 0.f;
        if (engine::math::Magnitude(to) > kArrived) {
            engine::Vec3 forward = engine::math::kForward, right = engine::math::kRight;
            if (runner->ManualCameraTransform) {
                forward = runner->ManualCameraTransform->transform().forward();
                right = runner->ManualCameraTransform->transform().right();
            }
            // The camera looks down at an angle; flattening its axes before normalizing keeps the
            // stick at full deflection. A checkpoint straight to the camera's right gives stick
            // (1, 0) and the finger at (570, 260).
            forward.y = right.y = 0.f;
            engine::Vec3 dir = engine::math::Normalize(to);
            engine::Vec2 stick{glm::dot(dir, engine::math::Normalize(right)),
                               glm::dot(dir, engine::math::Normalize(forward))};
            finger = kFingerHome + stick * kStickTravel;
        }
    }
    engine::Input& input = e_.input();
    // The finger goes down once, at the stick's home, and stays down until Finish. With nothing to
    // walk to, the Move goes back to home and centres the stick.
    if (!fingerDown_) {
        input.QueuePointer({kStickFinger, engine::PointerPhase::Down, kFingerHome});
        fingerDown_ = true;
    }
    input.QueuePointer({kStickFinger, engine::PointerPhase::Move, finger});
}

void OpenWorldBot::Finish(bool won) {
    done_ = true;
    won_ = won;
    seconds_ = e_.time() - startTime_;
    if (fingerDown_) e_.input().QueuePointer({kStickFinger, engine::PointerPhase::Up, kFingerHome});
}

std::string OpenWorldBot::ResultLine() const {
    return fmt::format("{}: challenge level 0 {} in {:.1f} s, checkpoints {} / {}", world_,
                       won_ ? "won" : "not won", done_ ? seconds_ : e_.time() - startTime_, reached_, total_);
}

}  // namespace app
