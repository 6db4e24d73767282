#pragma once
// The ads package in a level scene. A level reached through the splash finds the running package;
// a level started directly (the command line, scripts/run --level) builds and starts it the way
// the ads lab does, so the level's interstitials and videos are the real package either way.
#include "engine/core/Engine.h"

namespace content {

void EnsureLevelAds(engine::Engine& engine);

}  // namespace content
