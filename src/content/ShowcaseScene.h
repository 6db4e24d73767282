#pragma once
// The showcase: a rooftop with boxes and a city around it, the seventeen characters in a row
// cycling through their poses, particles, a trail, a booster pad with a scrolling texture, UI
// (text, filled images, a button) and an immediate-mode button. A named scene ("showcase").
#include "engine/core/Engine.h"

namespace content {

void BuildShowcase(engine::Engine& engine);

}  // namespace content
