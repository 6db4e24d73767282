/*
 * Counts down while no level is selected, then opens the invitation, marks a level as selected and
 * slows the game. ResetTimer clears both marks, restores normal speed and starts the next
 * interval.
 */
#include "play/LevelPopupTimer.h"

#include "engine/core/Engine.h"
#include "play/GameManager.h"

namespace play {

void LevelPopupTimer::Start() {
    timer_ = popupInterval;
    if (levelPopup) levelPopup->SetActive(false);
}

void LevelPopupTimer::Update() {
    GameManager* game = GameManager::Instance;
    if (game && game->isLevelSelected) return;
    timer_ -= engine().deltaTime();
    // The flag blocks a second opening even when there is no GameManager to stop the countdown
    // above.
    if (timer_ > 0.f || showlevelPopUp_) return;
    showlevelPopUp_ = true;
    if (levelPopup) levelPopup->SetActive(true);
    if (game) game->isLevelSelected = true;
    timer_ = popupInterval;
    engine().SetTimeScale(kSlowMotion);
}

void LevelPopupTimer::ClosePopUp() {
    ResetTimer();
}

void LevelPopupTimer::ResetTimer() {
    if (GameManager::Instance) GameManager::Instance->isLevelSelected = false;
    showlevelPopUp_ = false;
    timer_ = popupInterval;
    engine().SetTimeScale(1.f);
}

}  // namespace play
