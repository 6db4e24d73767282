#pragma once
// The monetization package as the game carries it: the ads manager with both network adapters, the
// consent controller and the attribution bridge on one object that survives scene loads.
#include "engine/core/Engine.h"

namespace content {

// Builds the package (not yet started).
void BuildAdsPackage(engine::Engine& engine);

// For a scene started directly (a level from the command line): builds and starts the package the
// way the splash does, unless one is already running, and adds the view of the stand-in ads.
void EnsureAdsPackage(engine::Engine& engine);

}  // namespace content
