/*
 * Switches the listed objects off and schedules activeItAgain by name to switch them back on.
 */
#include "play/ResetPlayerSelection.h"

namespace play {

std::span<const engine::MethodEntry> ResetPlayerSelection::InvokableMethods() const {
    // The text here must match the name that ResetIt passes to Invoke.
    static const engine::MethodEntry methods[] = {
        engine::Method<&ResetPlayerSelection::activeItAgain>("activeItAgain")};
    return methods;
}

void ResetPlayerSelection::ResetIt() {
    for (auto& o : selectInGamePlayers)
        if (o) o->SetActive(false);
    Invoke("activeItAgain", kAgainDelay);
}

void ResetPlayerSelection::activeItAgain() {
    for (auto& o : selectInGamePlayers)
        if (o) o->SetActive(true);
}

}  // namespace play
