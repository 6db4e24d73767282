#pragma once
// Every scene of the game: the build indexes 0-13 and the named scenes outside the build.
#include "engine/core/Engine.h"

namespace content {

void RegisterScenes(engine::Engine& engine);
void RegisterPrefabs(engine::Engine& engine);

}  // namespace content
