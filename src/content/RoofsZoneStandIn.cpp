/*
 * Acts only on colliders tagged "Player", so opponents, tagged "Enemy", pass without effect, and
 * reads the target scene from the preferences at the moment of entry.
 */
#include "content/RoofsZoneStandIn.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "play/ProgressKeys.h"

namespace content {

void RoofsZoneStandIn::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    int scene = play::ReadLevelProgression(engine().prefs());
    engine::Log::Info("environment zone: back to the roofs (scene {})", scene);
    engine().LoadScene(scene);
}

}  // namespace content
