#pragma once
// The splash (build index 0): the game's title, the loading bar, the privacy-policy panel on the
// first start, and the monetization package, which starts once the policy is accepted. Hands over to
// the main menu.
#include "engine/core/Engine.h"

namespace content {

inline constexpr float kSplashLoadingSeconds = 7.f;

void BuildSplash(engine::Engine& e);

}  // namespace content
