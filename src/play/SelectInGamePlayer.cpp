/*
 * Keeps one figure visible as the zone's offer and hands its index to the UI when the player runs
 * in. The offer is settled again on enable, on disable and on request. ZoneMayOpen is the gate
 * shared with SelectEnv, and its true result also tells the trigger handlers that both singletons
 * exist.
 */
#include "play/SelectInGamePlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "gameplay/PlayerScript.h"
#include "play/GameManager.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"

namespace play {

bool ZoneMayOpen() {
    GameManager* game = GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    if (!game || !ui) return false;
    if (!game->gameStarted || game->gamePaused || game->gameEnded) {
        engine::Log::Info("zone: entry ignored (the race is not running)");
        return false;
    }
    return true;
}

void SelectInGamePlayer::OnEnable() {
    ResetPlayerSelection();
}

void SelectInGamePlayer::OnDisable() {
    ResetPlayerSelection();
}

void SelectInGamePlayer::ResetPlayerSelection() {
    // The index moves on only when it equals the stored character: with 17 figures, an offer and a
    // stored value of 16 give 17, which wraps to 1 below.
    if (Playerindex == engine().prefs().GetInt(keys::ChoosenCharacter)) ++Playerindex;
    for (auto& figure : players)
        if (figure) figure->SetActive(false);
    if (Playerindex == static_cast<int>(players.size())) Playerindex = 1;
    // A list with a single figure ends here after the wrap, since 1 is already past its end.
    if (Playerindex < 0 || Playerindex >= static_cast<int>(players.size())) {
        if (!players.empty())
            engine::Log::Warning("SelectInGamePlayer: offer {} has no figure ({} figures)", Playerindex,
                                 players.size());
        return;
    }
    if (players[static_cast<size_t>(Playerindex)]) players[static_cast<size_t>(Playerindex)]->SetActive(true);
}

void SelectInGamePlayer::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !ZoneMayOpen()) return;
    UIManager& ui = *UIManager::Instance;
    self_ = &gameObject();
    ui.PlayerOnRoad = self_;
    ui.characterIndex = Playerindex;
    if (ui.CharacterSelectionPopUp) ui.CharacterSelectionPopUp->SetActive(true);
    ui.notShowInt = true;
    if (ui.player) ui.player->canMove = false;
    ui.PauseGame();
}

}  // namespace play
