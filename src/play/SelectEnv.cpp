/*
 * Opens the environment pop-up when the player enters and ZoneMayOpen agrees, then blocks movement
 * and pauses through the UI.
 */
#include "play/SelectEnv.h"

#include "engine/physics/Collider.h"
#include "gameplay/PlayerScript.h"
#include "play/SelectInGamePlayer.h"
#include "play/UIManager.h"

namespace play {

void SelectEnv::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !ZoneMayOpen()) return;
    // ZoneMayOpen has just confirmed that Instance is set.
    UIManager& ui = *UIManager::Instance;
    self_ = &gameObject();
    ui.PlayerOnRoad = self_;
    if (ui.EnvSelectionPopUp) ui.EnvSelectionPopUp->SetActive(true);
    ui.notShowInt = true;
    if (ui.player) ui.player->canMove = false;
    ui.PauseGame();
}

}  // namespace play
