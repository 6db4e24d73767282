/*
 * Counts a level's time down and fails the level at zero. OnEnable resets the count, so
 * reactivating the level object is what restarts it. Update subtracts the frame time, calls Fail
 * when the time runs out and writes the display; Fail updates the UI and the game manager and
 * deactivates the level object.
 */
#include "content/ChallengeCountdownStandIn.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Text.h"
#include "play/GameManager.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/UIManager.h"

namespace content {

void ChallengeCountdownStandIn::OnEnable() {
    currentTime_ = levelTime;
    failed_ = false;
    // A flag left over from an earlier completion would make Update return at once and the clock
    // stand still.
    if (auto* timer = gameObject().GetComponent<play::LevelTimer>()) timer->islevelComplete = false;
    // The level's checkpoint progress as the checkpoints write it.
    play::UIManager* ui = play::UIManager::Instance;
    auto* stats = gameObject().GetComponent<play::LevelStats>();
    if (ui && ui->checkPointReamaing && stats)
        ui->checkPointReamaing->text = fmt::format("Progress : {} / {}", stats->checkPointCounterRemaining,
                                                   stats->totalCheckPointCounter);
}

void ChallengeCountdownStandIn::Update() {
    auto* timer = gameObject().GetComponent<play::LevelTimer>();
    if (failed_ || (timer && timer->islevelComplete)) return;
    currentTime_ -= engine::Time::deltaTime();
    if (currentTime_ <= 0.f) {
        // Clamped so that the text below reads 00:00:00 and not a negative time.
        currentTime_ = 0.f;
        Fail();
    }
    if (timerText) {
        // With 75.5 s left, 75.5 / 60 gives 1, the remainder by 60 gives 15 and 7550 modulo 100
        // gives 50, so the text is 01:15:50.
        auto minutes = static_cast<int>(currentTime_ / 60.f);
        auto seconds = static_cast<int>(std::fmod(currentTime_, 60.f));
        auto hundredths = static_cast<int>(std::fmod(currentTime_ * 100.f, 100.f));
        timerText->text = fmt::format("{:02}:{:02}:{:02}", minutes, seconds, hundredths);
    }
}

void ChallengeCountdownStandIn::Fail() {
    failed_ = true;
    engine::Log::Info("challenge level {}: time is up", gameObject().name);
    play::UIManager* ui = play::UIManager::Instance;
    if (ui && ui->LevelFailed) ui->LevelFailed->SetActive(true);
    if (ui && ui->ShowTimer) ui->ShowTimer->SetActive(false);
    play::GameManager* game = play::GameManager::Instance;
    if (game) {
        game->isLevelSelected = false;
        // A value of 3 becomes 2, while 0 stays 0 and never turns negative.
        if (game->i > 0) --game->i;
    }
    gameObject().SetActive(false);
}

}  // namespace content
