#pragma once
// The seventeen character models as the level controller's prefabs, in roster order. A model's
// root is made at 0.4 scale around a character at 2.5 times, so it shows at natural size both as
// the player's model (kept as made) and as an opponent's (set to 0.4 by the level controller). The
// root stands at the runner's feet (the runner's root is at its capsule's centre).
#include <vector>

#include "engine/core/Engine.h"

namespace content {

std::vector<engine::Prefab> CharacterModels();

}  // namespace content
