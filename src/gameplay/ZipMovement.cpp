/*
 * Reacts to the player at the volume: entry hands the shared button's click to the linked ride,
 * and exit merely hides the button, leaving its listener in place.
 */
#include "gameplay/ZipMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "gameplay/ZiplineMovement.h"
#include "play/UIManager.h"

namespace gameplay {

namespace {
void ShowButton(bool show) {
    if (play::UIManager::Instance && play::UIManager::Instance->ziplineBtn)
        play::UIManager::Instance->ziplineBtn->SetActive(show);
}
}  // namespace

void ZipMovement::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Bound before it is shown, so the button does not appear with another ride's listener.
    if (ziplineMovement) ziplineMovement->StartZip();
    ShowButton(true);
}

void ZipMovement::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    engine::Log::Info("ExitTrigger");
    ShowButton(false);
}

}  // namespace gameplay
