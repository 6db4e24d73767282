/*
 * Polls the acceptance flag on every update; once it is set, activates the listed objects and
 * disables itself.
 */
#include "content/PolicyGate.h"

#include "monetization/AdConstants.h"

namespace content {

void PolicyGate::Update() {
    if (!coinlume::AdConstants::PolicyAccepted()) return;
    for (const engine::Handle<engine::GameObject>& target : activateOnAccept)
        if (engine::GameObject* o = target.get()) o->SetActive(true);
    activateOnAccept.clear();
    SetEnabled(false);
}

}  // namespace content
