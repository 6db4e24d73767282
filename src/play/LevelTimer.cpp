/*
 * Counts a challenge level's time down and carries out the failure at zero. Enabling the component
 * refills the clock and clears the flags, so activating the level object again starts a fresh
 * attempt. Update then runs until a win or Fail stops it, and Fail changes the shared UI and
 * GameManager state.
 */
#include "play/LevelTimer.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Text.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace play {

std::string LevelTimer::Format(float seconds) {
    int minutes = static_cast<int>(std::floor(seconds / 60.f));
    int wholeSeconds = static_cast<int>(std::floor(std::fmod(seconds, 60.f)));
    // 61.25 s is 6125 hundredths, and the remainder by 100 leaves 25, so the text reads 01:01:25.
    int hundredths = static_cast<int>(std::floor(std::fmod(seconds * 100.f, 100.f)));
    return fmt::format("{:02}:{:02}:{:02}", minutes, wholeSeconds, hundredths);
}

void LevelTimer::OnEnable() {
    islevelComplete = false;
    isLevelFailed_ = false;
    levelFailed_ = false;
    currentTime_ = levelTime;
}

void LevelTimer::Update() {
    if (isLevelFailed_ || islevelComplete) return;
    if (GameManager::Instance && GameManager::Instance->gamePaused) return;
    currentTime_ -= engine().deltaTime();
    bool fails = false;
    if (currentTime_ <= 0.f && !levelFailed_) {
        currentTime_ = 0.f;
        levelFailed_ = true;
        fails = true;
    }
    // Written before Fail runs, so the label has reached 00:00:00 by the time the level object is
    // switched off.
    if (timerText) timerText->text = Format(currentTime_);
    if (fails) Fail();
}

void LevelTimer::Fail() {
    isLevelFailed_ = true;
    UIManager* ui = UIManager::Instance;
    if (ui && ui->LevelFailed) ui->LevelFailed->SetActive(true);
    GameManager* game = GameManager::Instance;
    if (game) game->isLevelSelected = false;
    if (ui && ui->ShowTimer) ui->ShowTimer->SetActive(false);
    if (!game) return;
    engine::Log::Info("LevelTimer: challenge level {} ran out of time", game->i);
    if (game->i >= 0 && game->i < static_cast<int>(game->levels.size()))
        if (engine::GameObject* level = game->levels[static_cast<size_t>(game->i)].get())
            level->SetActive(false);
    game->failedLevel = game->i;  // what the time-up panel's retry and revive go back to
    // Steps back only after failedLevel is stored: failing level 3 leaves failedLevel at 3 and i
    // at 2, while level 0 stays at 0.
    if (game->i > 0) --game->i;
}

}  // namespace play
