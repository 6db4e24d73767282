#include "play/UIManager.h"

namespace play {

void UIManager::Awake() {
    if (!Instance) Instance = this;
}

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace play
