/*
 * Pays out on the player's touch, then switches off the coin's mesh and collider while its object
 * stays active.
 */
#include "play/CoinTrigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/present/Animator.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Renderer.h"
#include "play/UIManager.h"

namespace play {

void CoinTrigger::Start() {
    uiManager = engine().FindObjectOfType<UIManager>();
}

void CoinTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    auto* collider = gameObject().GetComponent<engine::BoxCollider>();
    // The disabled collider doubles as the taken mark: a second contact arriving after the first
    // would otherwise pay 200 gold in place of 100.
    if (collider && !collider->enabled()) return;  // already taken this step
    if (uiManager && uiManager->gameRunning) uiManager->gameRunning->Play("CoinTextScaling", 1);
    if (audio && audioClip) audio->PlayOneShot(audioClip);
    if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    if (collider) collider->SetEnabled(false);
    if (uiManager) uiManager->AddGold(kCoinGold);
}

}  // namespace play
