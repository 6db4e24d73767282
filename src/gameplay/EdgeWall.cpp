/*
 * Picks the jump routine by the tag of whatever leaves the volume and runs it as a coroutine of
 * this component, not of the runner. An opponent's Jump ends at once while its canJump is false.
 */
#include "gameplay/EdgeWall.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "play/ProgressKeys.h"

namespace gameplay {

void EdgeWall::Start() {
    player = engine().FindObjectOfType<PlayerScript>();
}

void EdgeWall::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Player")) {
        auto* runner = o.GetComponent<PlayerScript>();
        if (!runner || runner->testManual || play::IsOpenWorldMode(engine().prefs())) return;
        StartCoroutine(runner->Jump());
    } else if (o.CompareTag("Enemy")) {
        if (auto* enemy = o.GetComponent<Enemy>()) StartCoroutine(enemy->Jump());
    }
}

}  // namespace gameplay
