/*
 * Changes the engine-wide time scale on entry and resets it on exit.
 */
#include "gameplay/TimeScalTrigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace gameplay {

void TimeScalTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && isTimescale) engine().SetTimeScale(kSlowMotion);
}

void TimeScalTrigger::OnTriggerExit(engine::Collider& /*other*/) {
    // Writes 1 outright, whatever the scale was before entry and even if isTimescale is off.
    engine().SetTimeScale(1.f);
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace gameplay
