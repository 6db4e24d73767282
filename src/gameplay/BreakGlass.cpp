/*
 * Moves the pane's pieces between two states: parked, with body and collider disabled, and
 * released as dynamic bodies. Start parks them all, the player's first entry releases them and
 * counts them in moving_, and FixedUpdate parks each one once it sleeps. When the count is back at
 * zero, FixedUpdate returns at once.
 */
#include "gameplay/BreakGlass.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/AudioSource.h"
#include "menus/PlayerSound.h"

namespace gameplay {
namespace {

// A body joins the physics before its collider, and leaves it after it, so that the collider
// never stands alone as static geometry.
void SetInPhysics(engine::Rigidbody& piece, bool in) {
    auto* collider = piece.gameObject().GetComponent<engine::BoxCollider>();
    if (in) piece.SetEnabled(true);
    if (collider) collider->SetEnabled(in);
    if (!in) piece.SetEnabled(false);
}

}  // namespace

void BreakGlass::Start() {
    for (auto& piece : rigid)
        if (piece) {
            piece->SetIsKinematic(true);
            SetInPhysics(*piece, false);
        }
}

void BreakGlass::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // On a later entry only pieces still enabled are released again; parked ones stay down and
    // moving_ is left alone, so each piece is counted once.
    for (auto& piece : rigid)
        if (piece && (!broken_ || piece->enabled())) {
            SetInPhysics(*piece, true);
            piece->SetIsKinematic(false);
            if (!broken_) ++moving_;
        }
    if (auto* sound = engine().FindObjectOfType<menus::PlayerSound>();
        sound && sound->audio && sound->glassBreakSound)
        sound->audio->PlayOneShot(sound->glassBreakSound);
    // Set after the loop, which reads the old value to tell the first entry from later ones.
    broken_ = true;
}

void BreakGlass::FixedUpdate() {
    if (moving_ == 0) return;
    for (auto& piece : rigid)
        if (piece && piece->enabled() && piece->IsSleeping()) {
            SetInPhysics(*piece, false);
            --moving_;
        }
}

void BreakGlass::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace gameplay
