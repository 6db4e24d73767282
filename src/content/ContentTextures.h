#pragma once
// The procedural textures materials and sprites name: "concrete" (roof tiles), "windows"
// (building fronts), "chevrons" (booster pads, scrolled through "_BaseMap"), "bricks", "tarpaper"
// and "metal" (roofs).
#include "engine/core/Engine.h"

namespace content {

void RegisterTextures(engine::Engine& engine);

}  // namespace content
