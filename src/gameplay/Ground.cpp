/*
 * Sorts what falls into the volume by its tag. For the player it pauses the game, plays the
 * failure sound and opens the panel, skipping whichever of the three is absent. For an opponent it
 * resets the speeds before moving it to its checkpoint.
 */
#include "gameplay/Ground.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "menus/SoundManager.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace gameplay {

void Ground::Start() {
    player = engine().FindObjectOfType<PlayerScript>();
}

void Ground::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Player")) {
        if (play::GameManager::Instance) play::GameManager::Instance->PauseGame();
        if (menus::SoundManager::Instance) menus::SoundManager::Instance->PlayLevelFailedSound();
        auto* ui = engine().FindObjectOfType<play::UIManager>();
        if (ui && ui->LevelFailed) ui->LevelFailed->SetActive(true);
    } else if (o.CompareTag("Enemy")) {
        auto* caught = o.GetComponent<Enemy>();
        if (!caught) return;
        enemy = caught;
        caught->ResetMovementValues();
        // With no checkpoint yet, the opponent stays where it fell, its speeds already reset, and
        // only a warning is logged.
        if (caught->lastCheckpoint)
            caught->transform().SetPosition(caught->lastCheckpoint->transform().position());
        else
            engine::Log::Warning("Ground: opponent '{}' fell with no last checkpoint", o.name);
    }
}

}  // namespace gameplay
