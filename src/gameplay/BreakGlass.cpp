#include "gameplay/BreakGlass.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/AudioSource.h"
#include "menus/PlayerSound.h"

namespace gameplay {

void BreakGlass::Start() {
    for (auto& piece : rigid)
        if (piece) piece->SetIsKinematic(true);
}

void BreakGlass::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    for (auto& piece : rigid)
        if (piece) piece->SetIsKinematic(false);
    if (auto* sound = engine().FindObjectOfType<menus::PlayerSound>();
        sound && sound->audio && sound->glassBreakSound)
        sound->audio->PlayOneShot(sound->glassBreakSound);
    broken_ = true;
}

void BreakGlass::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace gameplay
