#pragma once
// "ads-lab": a named scene outside the build indexes for trying the monetization package by hand or
// headless. It holds the ads manager with both network adapters, the consent controller, the
// attribution bridge, the test panel with one button per operation and the privacy-options button;
// it starts the package when it starts.
#include "engine/core/Engine.h"

namespace content {

inline constexpr const char* kAdsLabScene = "ads-lab";

void BuildAdsLab(engine::Engine& engine);

}  // namespace content
