#pragma once
// Every scene of the game: the build indexes 0-13 and the named scenes outside the build.
#include "engine/core/Engine.h"

namespace content {

struct CatalogOptions {
    bool arenaManual = false;  // the "arena" scene runs its runner in manual mode
};

void RegisterScenes(engine::Engine& engine, const CatalogOptions& options = {});
void RegisterPrefabs(engine::Engine& engine);

}  // namespace content
