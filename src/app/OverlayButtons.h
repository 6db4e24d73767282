#pragma once
// Where the ad overlays' buttons are on the screen: the full-screen ad's "X" and the forms' buttons
// are immediate-mode controls, found in the last frame's draw list by their label, so that a
// simulated person taps them as a finger would.
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace app {

// The centre of the button with this label, in screen pixels from the bottom-left corner; nullopt
// when none was drawn last frame.
std::optional<engine::Vec2> OverlayButtonCentre(engine::Engine& engine, std::string_view label);

}  // namespace app
