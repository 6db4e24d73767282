/*
 * Counts checkpoints for the current challenge level and runs the win sequence in two stages.
 * OnTriggerEnter updates the shared LevelStats, swaps this checkpoint for the next and, on the
 * last one, stops the timer from failing the level and schedules ShowWinPopUp by name.
 * ShowWinPopUp then closes the level and moves GameManager's index on, so nothing may rely on that
 * index still meaning the won level afterwards.
 */
#include "play/CheckPointTrigger.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Text.h"
#include "monetization/AdsManager.h"
#include "play/GameManager.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/UIManager.h"

namespace play {

std::span<const engine::MethodEntry> CheckPointTrigger::InvokableMethods() const {
    // The string here must match the one passed to Invoke in OnTriggerEnter.
    static const engine::MethodEntry methods[] = {
        engine::Method<&CheckPointTrigger::ShowWinPopUp>("ShowWinPopUp")};
    return methods;
}

LevelStats* CheckPointTrigger::CurrentStats() {
    GameManager* game = GameManager::Instance;
    // The index can equal the number of levels after the last one is won, so it is checked before
    // use. A level without LevelStats also gives nullptr, but without a log line.
    if (!game || game->i < 0 || game->i >= static_cast<int>(game->levels.size()) ||
        !game->levels[static_cast<size_t>(game->i)]) {
        engine::Log::Error("CheckPointTrigger: no current challenge level");
        return nullptr;
    }
    return game->levels[static_cast<size_t>(game->i)]->GetComponent<LevelStats>();
}

void CheckPointTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    LevelStats* stats = CurrentStats();
    if (!stats) return;
    // Counts up despite its name: with a total of 3, the third checkpoint makes it 3 and wins.
    ++stats->checkPointCounterRemaining;
    UIManager* ui = UIManager::Instance;
    if (stats->checkPointCounterRemaining >= stats->totalCheckPointCounter) {
        Invoke("ShowWinPopUp", kWinDelay);
        // Won as the last checkpoint is reached: a timeout before the win pop-up must not fail it.
        if (GameManager* game = GameManager::Instance)
            if (auto* timer = game->levels[static_cast<size_t>(game->i)]->GetComponent<LevelTimer>())
                timer->islevelComplete = true;
        if (ui && ui->Show_Confettiparticle) ui->Show_Confettiparticle->SetActive(true);
    }
    if (audioSource && audioClip) audioSource->PlayOneShot(audioClip);
    gameObject().SetActive(false);
    if (nextCheckPointObject) nextCheckPointObject->SetActive(true);
    if (ui && ui->checkPointReamaing)
        ui->checkPointReamaing->text = fmt::format("Progress : {} / {}", stats->checkPointCounterRemaining,
                                                   stats->totalCheckPointCounter);
}

void CheckPointTrigger::ShowWinPopUp() {
    if (UIManager* ui = UIManager::Instance) {
        if (ui->endGameWindow) ui->endGameWindow->SetActive(true);
        if (ui->ShowTimer) ui->ShowTimer->SetActive(false);
    }
    GameManager* game = GameManager::Instance;
    if (!game) return;
    if (game->i >= 0 && game->i < static_cast<int>(game->levels.size()))
        if (engine::GameObject* level = game->levels[static_cast<size_t>(game->i)].get()) {
            level->SetActive(false);
            if (auto* timer = level->GetComponent<LevelTimer>()) timer->islevelComplete = true;
        }
    game->isLevelSelected = false;
    if (auto* ads = coinlume::AdsManager::instance) ads->ShowAdmobInterstitial();
    // May step past the last level; SelectLevel wraps it back to 0.
    ++game->i;
}

}  // namespace play
