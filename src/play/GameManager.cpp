#include "play/GameManager.h"

#include "menus/ChangeAnimator.h"

namespace play {

void GameManager::Awake() {
    if (!Instance) Instance = this;
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace play
