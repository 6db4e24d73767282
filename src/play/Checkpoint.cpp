/*
 * Tells runners apart by tag and writes the result into the runner's own script, so the checkpoint
 * itself keeps no progress.
 */
#include "play/Checkpoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"

namespace play {

void Checkpoint::Start() {
    player = engine().FindObjectOfType<gameplay::PlayerScript>();
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Player")) {
        if (auto* runner = o.GetComponent<gameplay::PlayerScript>()) runner->lastCheckpoint = &gameObject();
    } else if (o.CompareTag("Enemy")) {
        auto* enemy = o.GetComponent<gameplay::Enemy>();
        // Without platforms the opponent keeps its earlier checkpoint too, since both fields are
        // set together.
        if (!enemy || correspondingPlatform.empty()) return;
        // The size is an exclusive bound: three platforms give 0 to 2.
        int pick = engine().random().Range(0, static_cast<int>(correspondingPlatform.size()));
        enemy->nearestPlatform = correspondingPlatform[static_cast<size_t>(pick)];
        enemy->lastCheckpoint = &gameObject();
    }
}

}  // namespace play
