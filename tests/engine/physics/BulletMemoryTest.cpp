#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMemory.h"

namespace {

using engine::Vec3;
using engine::physics_detail::GetBulletMemoryStats;
using namespace physics_test;

uint64_t Fresh() {
    return GetBulletMemoryStats().fresh;
}

TEST(BulletMemoryTest, FreedBlocksAreHandedOutAgainBySize) {
    struct Case {
        size_t size;
        bool kept;  // small blocks are kept for reuse, large ones go back to the system
    } cases[] = {{1, true}, {48, true}, {200, true}, {2000, true}, {64 * 1024, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Several at once, so that the reuse is not just of the last block freed.
        std::vector<void*> blocks;
        for (int i = 0; i < 8; ++i) blocks.push_back(btAlignedAlloc(c.size, 16));
        for (void* b : blocks) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
            std::memset(b, 0xab, c.size);  // the whole block is the caller's
        }
        for (void* b : blocks) btAlignedFree(b);
        uint64_t before = Fresh();
        for (void*& b : blocks) b = btAlignedAlloc(c.size, 16);
        EXPECT_EQ(Fresh() - before, c.kept ? 0u : 8u);
        for (void* b : blocks) btAlignedFree(b);
    }
}

// A glass piece: a body with a box collider that leaves the physics and comes back mid-run, beside
// three crates at rest on the floor: Bullet's own lists of contacts (which grow by doubling) then
// have room for the piece's, and what the return takes is its own.
struct Piece {
    engine::Engine e{StepPerFrame()};
    engine::GameObject& floor = MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    Piece() {
        for (int i = 0; i < 3; ++i)
            MakeBox(e, "crate", Vec3(3.f + 1.5f * i, 0.25f, 0), Vec3(0.5f, 0.5f, 0.5f))
                .AddComponent<engine::Rigidbody>();
    }
    engine::GameObject& piece = MakeBox(e, "piece", Vec3(0, 1, 0), Vec3(0.5f, 0.1f, 0.5f));
    engine::Rigidbody& body = piece.AddComponent<engine::Rigidbody>();
    engine::BoxCollider& box = *piece.GetComponent<engine::BoxCollider>();

    void Leave() {
        box.SetEnabled(false);
        body.SetEnabled(false);
    }
    void Return() {
        body.SetEnabled(true);
        box.SetEnabled(true);
    }
};

TEST(BulletMemoryTest, ABodyThatLeavesAndComesBackTakesNoNewBlocks) {
    struct Case {
        const char* what;
        bool leavesBeforeTheFirstStep;  // never in Bullet's world before its return
    } cases[] = {{"after taking part", false}, {"before its first step", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Piece p;
        if (c.leavesBeforeTheFirstStep) p.Leave();
        p.e.RunFrames(5);
        if (!c.leavesBeforeTheFirstStep) p.Leave();
        p.e.RunFrames(5);
        uint64_t before = Fresh();
        p.Return();
        p.e.RunFrames(20);
        EXPECT_EQ(Fresh(), before);
        EXPECT_LT(p.piece.transform().position().y, 0.9f) << "it fell again";
    }
}

}  // namespace
