#include "content/RoofsZoneStandIn.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "play/ProgressKeys.h"

namespace content {

void RoofsZoneStandIn::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (leaving_) return;
    leaving_ = true;
    engine::PreferenceStore& prefs = engine().prefs();
    int scene = play::ReadLevelProgression(prefs);
    // The rooftop race runs by itself: with the open world's mode left stored, its runner would
    // wait for a hand on the joystick that never comes.
    prefs.SetInt(play::keys::ModeIs, play::modes::RooftopRace);
    engine::Log::Info("environment zone: back to the roofs (scene {})", scene);
    engine().LoadScene(scene);
}

}  // namespace content
