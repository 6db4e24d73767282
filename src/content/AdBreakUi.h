#pragma once
// The timed ad breaks of a level scene: the ad-break image with its 3-2-1-0 countdown, the loading
// overlay shown before the interstitial (closed by itself after a real-time delay as well), and the
// AdShowTimer that drives them, on a canvas of their own above the level UI.
#include "engine/core/Engine.h"

namespace menus {
class AdShowTimer;
}

namespace content {

menus::AdShowTimer& BuildAdBreaks(engine::Engine& engine);

}  // namespace content
