#pragma once
// The catalogue shipped with the game: a few promoted games whose images are files under the
// game's assets folder (assets/promo), used whenever no feed replaces them.
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace promotion {

class AdManager;

// The assets folder: next to the program (or two folders up, for a build tree), else the
// source tree's. Empty when none exists.
std::string AssetDirectory();

// Fills the three sets of the manager from the bundled files and marks the icon set ready.
// A file that cannot be read leaves its entry without an image (one log line).
void FillBundledCatalogue(engine::Engine& engine, AdManager& manager);

}  // namespace promotion
