#pragma once
// The main menu scene (build index 1) on the 1920x1080 reference canvas: the home screen (play,
// rooftop levels, open world, characters, shop, privacy policy, quit, and the spot of the
// cross-promotion panel), the level grid, the open-world choice, the character window with its
// rotating 3D preview and roster strip, the shop, the unlock confirmation and messages, and the
// loading screen with its bar and MREC slot. Run as the first scene, it brings the ads package.
#include <string>

#include "engine/core/Engine.h"

namespace content {

void BuildMainMenu(engine::Engine& engine);
// The menu with one of its screens opened ("levels", "levels-locked" (level 3's locked tile
// tapped), "characters", "shop", "loading"): the named
// scenes "menu-<screen>" for pictures and for trying a screen directly.
void BuildMenuScreen(engine::Engine& engine, const std::string& screen);

}  // namespace content
