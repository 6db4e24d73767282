#include "play/LevelPopupTimer.h"

#include "engine/core/Engine.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace play {

void LevelPopupTimer::Start() {
    timer_ = popupInterval;
    if (levelPopup) levelPopup->SetActive(false);
}

void LevelPopupTimer::Update() {
    GameManager* game = GameManager::Instance;
    // An invitation closed another way (a level selected behind it by an ad break or a resume)
    // ends like a declined one: the interval starts again.
    if (showlevelPopUp_ && levelPopup && !levelPopup->activeSelf()) {
        showlevelPopUp_ = false;
        timer_ = popupInterval;
    }
    if (game && game->isLevelSelected) return;
    // Nobody roams on the start screen, in the pause menu or behind a screen of the level: an
    // invitation taken there would start a countdown for a runner that cannot move yet.
    if (game && (!game->gameStarted || game->gamePaused)) return;
    if (const UIManager* ui = UIManager::Instance; ui && ui->ScreenShown()) return;
    timer_ -= engine().deltaTime();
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
