// The challenge levels of the two open worlds. Bricks has long avenues between tall blocks: its
// challenges are long straight runs with few turns. Industrial's yards are low and cluttered: its
// challenges zig-zag block by block, with more checkpoints over shorter legs and a little more time
// per metre for the turns. Every countdown leaves a runner at full stick (6 m/s) a margin for the
// turns, and none for a stroll. Every challenge sets off north, away from the camera as the world
// starts it, so that its first checkpoint is in view.
#include "content/OpenWorldScene.h"

namespace content {

namespace {

const std::vector<ChallengePlan> kBricks = {
    {{{0, -2}, {0, -1}, {0, 0}, {1, 0}, {1, 1}}, 60.f},             // 160 m
    {{{-1, -2}, {-1, 0}, {-2, 0}, {-2, 2}, {0, 2}}, 90.f},          // 280 m
    {{{2, -2}, {2, 1}, {0, 1}, {0, 2}, {-1, 2}}, 95.f},             // 280 m
    {{{-2, -2}, {-2, -1}, {2, -1}, {2, 0}, {-1, 0}}, 105.f},        // 360 m
    {{{0, -2}, {0, 0}, {-2, 0}, {-2, 2}, {2, 2}, {2, -1}}, 150.f},  // 520 m
};

const std::vector<ChallengePlan> kIndustrial = {
    {{{0, -2}, {0, -1}, {1, -1}, {1, 0}, {0, 0}}, 62.f},                          // 160 m
    {{{-2, -2}, {-2, -1}, {-1, -1}, {-1, 0}, {-2, 0}, {-2, 1}}, 75.f},            // 200 m
    {{{2, -2}, {2, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 1}}, 100.f},                   // 280 m
    {{{-1, -1}, {-1, 1}, {-2, 1}, {-2, 2}, {0, 2}, {0, 1}}, 105.f},               // 280 m
    {{{2, -2}, {2, -1}, {1, -1}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}}, 90.f},  // 280 m, 7 turns
};

}  // namespace

const std::vector<ChallengePlan>& OpenWorldChallenges(OpenWorld world) {
    return world == OpenWorld::Bricks ? kBricks : kIndustrial;
}

engine::Vec3 CrossingPosition(Crossing c) {
    return {static_cast<float>(c.i) * kBlockPitch, 0.f, static_cast<float>(c.j) * kBlockPitch};
}

}  // namespace content
