/*
 * Publishes the latest started instance and clears it when that one is destroyed.
 */
#include "menus/PlayerSound.h"

#include "engine/present/AudioSource.h"

namespace menus {

void PlayerSound::Start() {
    Instance = this;
}

void PlayerSound::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace menus
