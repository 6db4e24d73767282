/*
 * Times the pop-up that offers a challenge level. Update counts only while the game has started
 * and no level is selected; the two button handlers close the pop-up, restart the interval and
 * pass the choice to the game manager.
 */
#include "content/ChallengeInvitationStandIn.h"

#include "engine/core/Engine.h"
#include "play/GameManager.h"

namespace content {

void ChallengeInvitationStandIn::Start() {
    timer_ = popupInterval;
    if (levelPopup) levelPopup->SetActive(false);
}

void ChallengeInvitationStandIn::Update() {
    play::GameManager* game = play::GameManager::Instance;
    if (!game || game->isLevelSelected || !game->gameStarted) return;
    timer_ -= engine::Time::deltaTime();
    if (timer_ > 0.f || (levelPopup && levelPopup->activeSelf())) return;
    if (levelPopup) levelPopup->SetActive(true);
    // Set as soon as the pop-up opens, so the check at the top of Update holds the countdown while
    // the flag stays on.
    game->isLevelSelected = true;
    timer_ = popupInterval;
    engine().SetTimeScale(kSlowMotion);
}

void ChallengeInvitationStandIn::PlaySelected() {
    if (levelPopup) levelPopup->SetActive(false);
    timer_ = popupInterval;
    if (play::GameManager* game = play::GameManager::Instance) game->SelectLevel();
}

void ChallengeInvitationStandIn::ClosePopUp() {
    if (levelPopup) levelPopup->SetActive(false);
    timer_ = popupInterval;
    if (play::GameManager* game = play::GameManager::Instance) game->isLevelSelected = false;
    engine().SetTimeScale(1.f);
}

}  // namespace content
