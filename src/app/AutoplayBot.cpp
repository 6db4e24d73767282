#include "app/AutoplayBot.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/RectTransform.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "play/DistanceMeter.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace app {

namespace {
constexpr engine::Vec2 kFingerHome{420.f, 260.f};  // screen pixels, inside the auto joystick's half
constexpr int kStickFinger = 0;
constexpr int kButtonFinger = 1;
}  // namespace

void AutoplayBot::BeforeFrame() {
    if (done_) return;
    play::GameManager* game = play::GameManager::Instance;
    if (!game) {
        if (e_.time() > 5.0) {
            engine::Log::Error("autoplay: the scene has no level controller");
            done_ = true;
        }
        return;
    }
    if (!started_) {
        if (e_.time() < kStartDelay) return;
        game->StartGame();  // the start screen's button, until that screen exists
        started_ = true;
        startTime_ = e_.time();
        return;
    }
    if (game->gameEnded) {
        Finish(true);
        return;
    }
    if (e_.time() - startTime_ > kTimeLimit) {
        Finish(false);
        return;
    }
    play::UIManager* ui = play::UIManager::Instance;
    if (ui && ui->LevelFailed && ui->LevelFailed->activeSelf()) {
        Revive();
        return;
    }
    if (!steers_) return;
    TapZiplineButton();
    Steer();
}

void AutoplayBot::Steer() {
    gameplay::PlayerScript* runner = play::GameManager::Instance->player.get();
    if (!runner) return;
    engine::Vec3 at = runner->transform().position();
    // The platform under a point ahead: its centre line is where the runner should be.
    auto hit = engine::Physics::Raycast(at + engine::Vec3(0.f, 2.f, kLookAhead), {0.f, -1.f, 0.f}, 40.f,
                                        runner->environment);
    // Nothing straight ahead (a gap to a roof set to one side): look across for the nearest roof,
    // as a person looks at where the next roof is.
    for (float ahead = kLookAhead; !hit && ahead <= 3.f * kLookAhead; ahead += kLookAhead)
        for (float side = 1.f; !hit && side <= kSideSearch; side += 1.f)
            for (float sign : {-1.f, 1.f}) {
                hit = engine::Physics::Raycast(at + engine::Vec3(sign * side, 2.f, ahead), {0.f, -1.f, 0.f},
                                               40.f, runner->environment);
                if (hit) break;
            }
    float deflection = 0.f;
    if (hit) deflection = engine::math::Clamp((hit->transform().position().x - at.x) * kSteerGain, -1.f, 1.f);
    engine::Vec2 finger = kFingerHome + engine::Vec2(deflection * kStickTravel, 0.f);
    engine::Input& input = e_.input();
    if (!fingerDown_) {
        input.QueuePointer({kStickFinger, engine::PointerPhase::Down, kFingerHome});
        fingerDown_ = true;
    }
    input.QueuePointer({kStickFinger, engine::PointerPhase::Move, finger});
}

void AutoplayBot::TapZiplineButton() {
    play::UIManager* ui = play::UIManager::Instance;
    if (!ui || !ui->ziplineBtn || !ui->ziplineBtn->activeInHierarchy()) return;
    if (zipTapFrame_ >= 0 && e_.frameCount() - zipTapFrame_ < 10) return;
    auto* rect = ui->ziplineBtn->GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vec2 centre = rect->GetWorldRect().center();
    e_.input().QueuePointer({kButtonFinger, engine::PointerPhase::Down, centre});
    e_.input().QueuePointer({kButtonFinger, engine::PointerPhase::Up, centre});
    zipTapFrame_ = e_.frameCount();
}

void AutoplayBot::Revive() {
    // What the level-failed panel's revive does once the in-level UI has it: back to the last
    // checkpoint with the speeds reset, the panel closed and the race resumed.
    ++falls_;
    play::GameManager* game = play::GameManager::Instance;
    gameplay::PlayerScript* runner = game->player.get();
    double fellAt = runner ? runner->transform().position().z : 0.0;
    if (runner && runner->lastCheckpoint) {
        runner->transform().SetPosition(runner->lastCheckpoint->transform().position());
        if (runner->playerRigidbody) runner->playerRigidbody->SetVelocity(engine::Vec3(0.f));
        runner->ResetMovementValues();
    }
    play::UIManager::Instance->LevelFailed->SetActive(false);
    game->ResumeGame();
    engine::Log::Info("autoplay: fell at z {:.1f}, revived at the last checkpoint ({} falls)", fellAt,
                      falls_);
}

void AutoplayBot::Finish(bool finished) {
    done_ = true;
    finished_ = finished;
    raceSeconds_ = e_.time() - startTime_;
    play::GameManager* game = play::GameManager::Instance;
    runners_ = 1 + static_cast<int>(game->enemies.size());
    if (game->player)
        if (auto* meter = game->player->gameObject().GetComponent<play::DistanceMeter>())
            rank_ = meter->positionInRace;
    if (fingerDown_) e_.input().QueuePointer({kStickFinger, engine::PointerPhase::Up, kFingerHome});
}

std::string AutoplayBot::ResultLine() const {
    if (finished_)
        return fmt::format("level {}: finished rank {} of {} in {:.1f} s, falls {}", level_, rank_, runners_,
                           raceSeconds_, falls_);
    double seconds = done_ ? raceSeconds_ : (started_ ? e_.time() - startTime_ : 0.0);
    return fmt::format("level {}: not finished after {:.1f} s, falls {}", level_, seconds, falls_);
}

}  // namespace app
