#pragma once
// The two open worlds, "bricks" and "industrial": a city block grid to roam with the manual
// joystick, the jump button and the orbit camera, and five or more timed challenge levels, each a
// chain of checkpoints between the streets' crossings. The invitation pop-up offers the next level
// while roaming; coins line the streets; an environment zone leads back to the roofs.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace content {

enum class OpenWorld { Bricks, Industrial };

void BuildOpenWorld(engine::Engine& engine, OpenWorld world);

// The street grid: crossings at multiples of kBlockPitch, from -kGridReach to kGridReach crossings
// on both axes; where the runner appears when the scene starts.
inline constexpr float kBlockPitch = 40.f;
inline constexpr int kGridReach = 2;
inline constexpr engine::Vec3 kOpenWorldSpawn{0.f, 0.f, -95.f};

}  // namespace content
