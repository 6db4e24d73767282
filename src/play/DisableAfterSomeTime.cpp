/*
 * Ties a panel's visibility to a timer or to a companion panel, depending on a scene flag.
 */
#include "play/DisableAfterSomeTime.h"

namespace play {

std::span<const engine::MethodEntry> DisableAfterSomeTime::InvokableMethods() const {
    static const engine::MethodEntry methods[] = {
        engine::Method<&DisableAfterSomeTime::DisableGameObject>("DisableGameObject")};
    return methods;
}

void DisableAfterSomeTime::OnEnable() {
    // The flag wins: a confetti panel never shows its companion here, though OnDisable still hides
    // it.
    if (confetiPanel)
        Invoke("DisableGameObject", kConfettiSeconds);
    else if (otherPannels)
        otherPannels->SetActive(true);
}

void DisableAfterSomeTime::OnDisable() {
    if (otherPannels) otherPannels->SetActive(false);
}

void DisableAfterSomeTime::DisableGameObject() {
    gameObject().SetActive(false);
}

}  // namespace play
