/*
 * Takes a coin for the player only: other tags leave it untouched, and a touch hides it and
 * disables its collider before the sound and gold follow.
 */
#include "content/CoinTriggerStandIn.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Renderer.h"
#include "play/ProgressKeys.h"

namespace content {

void CoinTriggerStandIn::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    for (auto* mesh : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* collider = gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (audio && audioClip) audio->PlayOneShot(audioClip, kVolume);
    engine::PreferenceStore& prefs = engine().prefs();
    // The default stands in while no gold is stored, so a first coin leaves play::defaults::Gold
    // plus 100.
    prefs.SetInt(play::keys::Gold, prefs.GetInt(play::keys::Gold, play::defaults::Gold) + kGold);
}

}  // namespace content
