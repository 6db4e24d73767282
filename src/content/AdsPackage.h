#pragma once
// The monetization package's one scene object: the ads manager with both network adapters, the
// consent controller, the attribution bridge and the no-internet popup manager. The first scene that
// carries it makes it; it survives every later scene change.
#include "engine/core/Engine.h"

namespace content {

enum class Attribution {
    AtOnce,       // the attribution SDK starts with the package's object (the ads lab)
    AfterPolicy,  // it starts once the privacy policy is accepted (the game's start)
};

// Builds the package unless one is already running.
void EnsureAdsPackage(engine::Engine& e, Attribution attribution);

}  // namespace content
