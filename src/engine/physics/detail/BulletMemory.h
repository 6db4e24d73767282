#pragma once
// Bullet's heap. Bullet allocates through one process-wide hook (btAlignedAllocSetCustom), so this
// is process-wide too: blocks freed by Bullet are kept by size and handed out again, so that a
// body, a broadphase proxy or a tree node that leaves the world and comes back mid-race (glass
// pieces, a runner on the zipline) costs no heap allocation. New blocks come from operator new, so
// the game's allocation count sees them. Installed before main, ahead of any Bullet allocation.
#include <cstddef>
#include <cstdint>

namespace engine::physics_detail {

struct BulletMemoryStats {
    uint64_t fresh = 0;   // blocks taken from operator new
    uint64_t reused = 0;  // blocks handed out again
};
BulletMemoryStats GetBulletMemoryStats();

// Referenced by the physics world so that the linker keeps the hook's installer.
void EnsureBulletMemory();

}  // namespace engine::physics_detail
