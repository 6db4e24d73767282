#pragma once
// The two open worlds, "bricks" and "industrial": a city block grid to roam with the manual
// joystick (or WASD and the arrows), the jump button (or Space) and the orbit camera, with the
// level's own start screen, pause menu, gold, ad breaks and five timed challenge levels of each
// world's own, each a chain of checkpoints between the streets' crossings. The invitation offers
// the next level while roaming; the won and time-up panels lead on; coins line the streets; a gate
// leads back to the roofs.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace content {

enum class OpenWorld { Bricks, Industrial };

void BuildOpenWorld(engine::Engine& engine, OpenWorld world);

// The street grid: crossings at multiples of kBlockPitch, from -kGridReach to kGridReach crossings
// on both axes; where the runner appears when the scene starts.
inline constexpr float kBlockPitch = 40.f;
inline constexpr int kGridReach = 2;
inline constexpr float kStreetHalfWidth = 6.f;
inline constexpr engine::Vec3 kOpenWorldSpawn{0.f, 0.f, -95.f};

// A street crossing by its grid numbers.
struct Crossing {
    int i, j;
};

// A challenge level: a walk from crossing to crossing along the streets, one axis at a time; the
// first crossing is the start, every later one a checkpoint. `seconds` is its countdown.
struct ChallengePlan {
    std::vector<Crossing> path;
    float seconds;
};

// Each world's own challenges, easiest first.
const std::vector<ChallengePlan>& OpenWorldChallenges(OpenWorld world);

engine::Vec3 CrossingPosition(Crossing c);

}  // namespace content
