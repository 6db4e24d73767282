#pragma once
// The padlock of locked characters: a texture named kPadlockTexture (a white shackle and body with a
// dark keyhole, on clear), tinted by the image that shows it.
#include <string_view>

#include "engine/core/Engine.h"

namespace content {

inline constexpr std::string_view kPadlockTexture = "padlock";

void RegisterPadlockIcon(engine::Engine& engine);

}  // namespace content
