/*
 * Calls ResetPlayerSelection on each listed object that still exists and carries a
 * SelectInGamePlayer.
 */
#include "play/ResetCharactervalue.h"

#include "play/SelectInGamePlayer.h"

namespace play {

void ResetCharactervalue::ResetCharacterValues() {
    for (auto& o : characterModel)
        if (o)
            if (auto* zone = o->GetComponent<SelectInGamePlayer>()) zone->ResetPlayerSelection();
}

}  // namespace play
