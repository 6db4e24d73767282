/*
 * Plays rooftop levels through queued touches and keys, deciding once per frame what the current
 * screen calls for. BeforeFrame is the whole state machine: it notices a new level by its
 * controller, gets through the start screen, then alternates between answering pop-ups and
 * steering until the race ends or runs out of time. EndRace then freezes the figures into one
 * result line, and LeaveEndWindow moves on to the next scene, where BeginLevel clears the
 * per-level state. The order of the checks in BeforeFrame matters, since each early return keeps
 * the later steps from touching a screen that is not theirs.
 */
#include "app/AutoplayBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/present/EventSystem.h"
#include "engine/present/RectTransform.h"
#include "gameplay/Enemy.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/PlayerScript.h"
#include "monetization/AdsManager.h"
#include "play/DistanceMeter.h"
#include "play/EndFlag.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace app {

namespace {
constexpr engine::Vec2 kFingerHome{420.f, 260.f};  // screen pixels, inside the auto joystick's half
// Two pointer ids, so that a button can be tapped while the steering finger stays down.
constexpr int kStickFinger = 0;
constexpr int kButtonFinger = 1;

bool Shown(const engine::Handle<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Looks at direct children only and does not skip inactive ones; null when the parent is gone or
// no name matches.
engine::GameObject* Child(const engine::Handle<engine::GameObject>& parent, std::string_view name) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->transform().children())
        if (child->gameObject().name == name) return &child->gameObject();
    return nullptr;
}
}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, int level, int levels, Hold hold, float skill, uint64_t seed)
    : e_(engine),
      level_(level),
      levels_(levels),
      hold_(hold),
      tapper_(engine, kButtonFinger, kTapRetry),
      steering_(skill, seed) {
    constexpr size_t kLineCapacity = 128;
    // One reserved buffer per level, kept between 1 and 64: a run of 100 levels gets 64, and lines
    // after those start from an empty string that grows as it is written.
    size_t lines = static_cast<size_t>(std::clamp(levels, 1, 64));
    results_.reserve(lines);
    spareLines_.resize(lines);
    for (std::string& line : spareLines_) line.reserve(kLineCapacity);
}

// Names must match exactly, and Hold::None has none of its own, so "none" gives nullopt as well.
std::optional<AutoplayBot::Hold> AutoplayBot::ParseHold(std::string_view name) {
    if (name == "start") return Hold::Start;
    if (name == "start-button") return Hold::StartButton;
    if (name == "pause") return Hold::Pause;
    if (name == "failed") return Hold::Failed;
    if (name == "end") return Hold::End;
    return std::nullopt;
}

// Resets what belongs to one level. revives_, allFinished_ and results_ are left alone because
// they add up over the whole run.
void AutoplayBot::BeginLevel() {
    game_ = play::GameManager::Instance;
    sceneStart_ = e_.time();
    started_ = raceOver_ = finished_ = failedShown_ = leaving_ = false;
    falls_ = rank_ = runners_ = 0;
    raceSeconds_ = 0.0;
    winnerSeconds_ = -1.0;
    tapper_.Reset();
    steering_.Reset();
    flag_ = e_.FindObjectOfType<play::EndFlag>(/*includeInactive=*/true);
    zipTapFrame_ = -1;
    // The finger still counts as down from the last scene, so it is lifted here; Steer then makes
    // a fresh press in this one.
    if (fingerDown_) e_.input().QueuePointer({kStickFinger, engine::PointerPhase::Up, kFingerHome});
    fingerDown_ = false;
    int index = e_.activeScene().buildIndex;
    // The first level keeps the number given to the constructor; later ones take theirs from the
    // scene, so build index 4 is level 3.
    if (!results_.empty() && index >= 2) level_ = index - 1;
}

bool AutoplayBot::Tap(engine::GameObject* button) {
    return tapper_.Tap(button);
}

void AutoplayBot::BeforeFrame() {
    if (done_) return;
    if (e_.suspended()) {
        // A full-screen ad covers the game and took the steering finger: wait for its close (as a
        // person, the bot does not close it), then put the finger down afresh.
        fingerDown_ = false;
        return;
    }
    play::GameManager* game = play::GameManager::Instance;
    play::UIManager* ui = play::UIManager::Instance;
    if (!game || !ui) {
        if (e_.time() - sceneStart_ > 5.0) {
            engine::Log::Error("autoplay: the scene has no level controller or level UI");
            done_ = true;
        }
        return;
    }
    // A different controller means another scene has been loaded, by next or by retry, so the old
    // level's flags must go before the checks below read them.
    if (game_.get() != game) BeginLevel();
    if (hold_ == Hold::Start) return;
    if (raceOver_) {
        LeaveEndWindow(*ui);
        return;
    }
    if (held_) return;
    if (!started_) {
        if (hold_ == Hold::Start || e_.time() - sceneStart_ < kStartDelay) return;
        // The first screen's button comes before START, and at most one of them is tapped in a
        // frame. The race counts as started only once the game says so, because a queued tap has
        // not taken effect yet; startTime_ is the zero point for the limits and race times below.
        if (Shown(ui->handUI))
            Tap(ui->gameStartButton.get());
        else if (hold_ == Hold::StartButton)
            return;
        else if (Shown(ui->StartBtn))
            Tap(ui->StartBtn.get());
        if (game->gameStarted) {
            started_ = true;
            startTime_ = e_.time();
        }
        return;
    }
    if (game->gameEnded) {
        EndRace(true);
        return;
    }
    // Giving up sets done_ through EndRace, so levels still to be played are dropped.
    if (e_.time() - startTime_ > kTimeLimit) {
        EndRace(false);
        return;
    }
    double raced = e_.time() - startTime_;
    // The hold's enum value is the index into kHoldAfter: Pause is 2 and gives 4.0 s, Failed is 3
    // and gives 3.0 s. Reordering the enum means reordering the table.
    if (hold_ == Hold::Pause && raced >= kHoldAfter[static_cast<int>(Hold::Pause)]) {
        e_.input().QueueKeyDown(engine::Key::Back);
        held_ = true;
        return;
    }
    // Holds the stick fully to the right, at x = 420 + 150 = 570, until the panel appears.
    // Returning before HandleScreens matters, since that would tap the revive button and close the
    // panel.
    if (hold_ == Hold::Failed && raced >= kHoldAfter[static_cast<int>(Hold::Failed)]) {
        if (Shown(ui->LevelFailed)) {
            held_ = true;
            return;
        }
        e_.input().QueuePointer(
            {kStickFinger, engine::PointerPhase::Move, kFingerHome + engine::Vec2(kStickTravel, 0.f)});
        return;
    }
    // Comes before the screens, so that an opponent's finish is noted even while a panel covers
    // the race.
    WatchTheFlag();
    if (HandleScreens(*ui)) return;
    TapZiplineButton();
    Steer();
}

// Returns true when a screen has taken this frame, which keeps the bot from steering behind it.
// failedShown_ makes a panel that stays up for many frames count as one fall, and the first call
// that finds it gone counts one revive.
bool AutoplayBot::HandleScreens(play::UIManager& ui) {
    if (Shown(ui.LevelFailed)) {
        if (!failedShown_) {
            failedShown_ = true;
            ++falls_;
            engine::Log::Info("autoplay: fell ({} falls); watching the video to revive", falls_);
        }
        Tap(Child(ui.LevelFailed, "ReviveButton"));
        return true;
    }
    if (failedShown_) {
        failedShown_ = false;
        ++revives_;
    }
    if (Shown(ui.FakeLoading)) return true;  // the ad break covers the screen
    if (Shown(ui.CharacterSelectionPopUp)) {
        // Without the ads package the video button does nothing: decline.
        Tap(Child(ui.CharacterSelectionPopUp,
                  coinlume::AdsManager::instance ? "WatchCharacterButton" : "SkipCharacterButton"));
        return true;
    }
    if (Shown(ui.EnvSelectionPopUp)) {
        Tap(Child(ui.EnvSelectionPopUp, "SkipEnvButton"));
        return true;
    }
    return false;
}

void AutoplayBot::LeaveEndWindow(play::UIManager& ui) {
    if (hold_ == Hold::End || leaving_ || !Shown(ui.endGameWindow) || !ui.countUpDone()) return;
    // EndRace has already added this level's line: with levels_ at 3, the first two end windows
    // are left by a button and the third ends the run.
    if (static_cast<int>(results_.size()) >= levels_) {
        done_ = true;  // the reward is in the store
        return;
    }
    // Once a tap is reported, leaving_ stops further ones until BeginLevel clears it.
    if (Tap(Shown(ui.nextButton) ? ui.nextButton.get() : ui.retryButton.get())) leaving_ = true;
}

// Turns the deflection into a finger position: 0.4 gives x = 420 + 0.4 * 150 = 480, with y
// unchanged. On the first frame the press at home and the move are queued together, in that order.
void AutoplayBot::Steer() {
    gameplay::PlayerScript* runner = play::GameManager::Instance->player.get();
    if (!runner) return;
    float deflection = steering_.Deflection(e_, *runner, e_.deltaTime());
    engine::Vec2 finger = kFingerHome + engine::Vec2(deflection * kStickTravel, 0.f);
    engine::Input& input = e_.input();
    // A thumb that came down on something else (a window's shade still fading out) is lifted and
    // put down again, as a person does when the stick does not answer.
    if (fingerDown_ && !OnTheStick()) {
        input.QueuePointer({kStickFinger, engine::PointerPhase::Up, kFingerHome});
        fingerDown_ = false;
        return;
    }
    if (!fingerDown_) {
        input.QueuePointer({kStickFinger, engine::PointerPhase::Down, kFingerHome});
        fingerDown_ = true;
    }
    input.QueuePointer({kStickFinger, engine::PointerPhase::Move, finger});
}

bool AutoplayBot::OnTheStick() const {
    engine::EventSystem* events = engine::EventSystem::current(e_);
    play::UIManager* ui = play::UIManager::Instance;
    if (!events || !ui || !ui->AutoJoyStick) return true;  // nothing to tell: leave the finger be
    engine::GameObject* pressed = events->PressedObject(kStickFinger);
    if (!pressed) return e_.input().pointerEvents().empty();  // a press routed last frame hit nothing
    // The touch may have landed on a part of the joystick, so its ancestors are searched as well.
    for (const engine::Transform* t = &pressed->transform(); t; t = t->parent())
        if (&t->gameObject() == &ui->AutoJoyStick->gameObject()) return true;
    return false;
}

// Keeps the first time seen, to the precision of one frame; the negative start value means that
// nobody has crossed yet.
void AutoplayBot::WatchTheFlag() {
    if (winnerSeconds_ >= 0.0) return;
    play::GameManager* game = play::GameManager::Instance;
    play::EndFlag* flag = flag_.get();
    if (game && flag && flag->startPos > 0) winnerSeconds_ = e_.time() - startTime_;
}

void AutoplayBot::TapZiplineButton() {
    play::UIManager* ui = play::UIManager::Instance;
    if (!ui || !ui->ziplineBtn || !ui->ziplineBtn->activeInHierarchy()) return;
    // Spaces repeated taps by frames: after one at frame 500 the next can come at 510. A value of
    // -1 means no tap in this level so far.
    if (zipTapFrame_ >= 0 && e_.frameCount() - zipTapFrame_ < 10) return;
    auto* rect = ui->ziplineBtn->GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vec2 centre = rect->GetWorldRect().center();
    e_.input().QueuePointer({kButtonFinger, engine::PointerPhase::Down, centre});
    e_.input().QueuePointer({kButtonFinger, engine::PointerPhase::Up, centre});
    zipTapFrame_ = e_.frameCount();
}

// Runs once per level, since raceOver_ sends later frames to LeaveEndWindow. The flags, time, rank
// and runners must be set before the line is built from them. Five enemies make six runners, and
// rank_ stays 0 when no meter is found.
void AutoplayBot::EndRace(bool finished) {
    raceOver_ = true;
    finished_ = finished;
    allFinished_ = allFinished_ && finished;
    raceSeconds_ = e_.time() - startTime_;
    play::GameManager* game = play::GameManager::Instance;
    runners_ = 1 + static_cast<int>(game->enemies.size());
    if (game->player)
        if (auto* meter = game->player->gameObject().GetComponent<play::DistanceMeter>())
            rank_ = meter->positionInRace;
    if (fingerDown_) e_.input().QueuePointer({kStickFinger, engine::PointerPhase::Up, kFingerHome});
    fingerDown_ = false;
    std::string line;
    if (!spareLines_.empty()) {
        // Moving the string carries its reserved memory into results_, so a line within that
        // capacity needs no allocation.
        line = std::move(spareLines_.back());
        spareLines_.pop_back();
    }
    AppendLiveLine(line);
    results_.push_back(std::move(line));
    engine::Log::Info("autoplay: {}", results_.back());
    if (!finished) done_ = true;
}

std::string AutoplayBot::LiveLine() const {
    std::string line;
    AppendLiveLine(line);
    return line;
}

// An unfinished level shows the frozen time once the race is over, the running clock during it and
// 0.0 before the start.
void AutoplayBot::AppendLiveLine(std::string& out) const {
    auto to = std::back_inserter(out);
    if (raceOver_ && finished_) {
        fmt::format_to(to, "level {}: finished rank {} of {} in {:.1f} s, falls {}", level_, rank_, runners_,
                       raceSeconds_, falls_);
        return;
    }
    double seconds = raceOver_ ? raceSeconds_ : (started_ ? e_.time() - startTime_ : 0.0);
    fmt::format_to(to, "level {}: not finished after {:.1f} s, falls {}", level_, seconds, falls_);
}

}  // namespace app
