// Ray casts at their bounds: layer 0 and layer 31 masks, a hit at distance 0 and one exactly at
// the maximum distance.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using namespace physics_test;

// Three 1 m cubes whose tops are y = 0, at x = 0 (layer 0), x = 10 (layer 31) and x = 20 (layer 8).
struct RaycastBoundsTest : ::testing::Test {
    // The layers are set after MakeBox, so the constructor ends with a step: a new layer reaches
    // ray casts from the next step on. Googletest builds the fixture anew for each test.
    RaycastBoundsTest() : e(StepPerFrame()) {
        MakeBox(e, "layer 0", Vec3(0, -0.5f, 0), Vec3(1.f));
        MakeBox(e, "layer 31", Vec3(10, -0.5f, 0), Vec3(1.f)).layer = 31;
        MakeBox(e, "layer 8", Vec3(20, -0.5f, 0), Vec3(1.f)).layer = 8;
        e.Tick();
    }
    // Casts straight down and returns the name of the object hit, or nullopt for a miss.
    std::optional<std::string> HitName(Vec3 origin, float maxDistance, int mask) {
        auto hit = engine::Physics::Raycast(origin, engine::math::kDown, maxDistance, mask);
        if (!hit) return std::nullopt;
        return hit->collider->gameObject().name;
    }
    engine::Engine e;
};

TEST_F(RaycastBoundsTest, MasksSelectLayerZeroAndLayerThirtyOne) {
    // Layer 31 is the sign bit of an int, so the shift is done on 1u and the mask comes out
    // negative. A cast that tested masks with "> 0" would lose this layer.
    const int layer0 = 1 << 0, layer31 = static_cast<int>(1u << 31), layer8 = 1 << 8;
    struct Case {
        const char* name;
        float x;
        int mask;
        bool hit;
    } cases[] = {
        {"layer 0, its bit", 0, layer0, true},
        {"layer 0, every other bit", 0, ~layer0, false},
        {"layer 0, default mask", 0, engine::kDefaultRaycastLayers, true},
        {"layer 0, no bits", 0, 0, false},
        {"layer 0, by name", 0, engine::LayerMask::GetMask({"Default"}), true},
        {"layer 31, its bit", 10, layer31, true},
        {"layer 31, every other bit", 10, ~layer31, false},
        {"layer 31, all layers", 10, engine::kAllLayers, true},
        {"layer 31, default mask", 10, engine::kDefaultRaycastLayers, true},
        {"layer 8, layer 0 and 31 only", 20, layer0 | layer31, false},
        {"layer 8, its bit among others", 20, layer0 | layer8 | layer31, true},
    };
    // Each ray starts 1 m above a cube with a reach of 2 m, and the cubes stand 10 m apart.
    // Distance therefore cannot cause a miss; only the mask decides.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HitName(Vec3(c.x, 1, 0), 2.f, c.mask).has_value(), c.hit);
    }
}

// The end of the reach counts as part of the ray. From 1 m up, a reach of 1 hits and 0.999 misses,
// so any tolerance there has to stay below 1 mm.
TEST_F(RaycastBoundsTest, DistanceZeroAndExactlyTheMaximumAreHits) {
    struct Case {
        const char* name;
        float height, maxDistance;
        bool hit;
    } cases[] = {
        {"on the face, reach 0", 0.f, 0.f, true},
        {"on the face, reach 1", 0.f, 1.f, true},
        {"1 m above, reach exactly 1", 1.f, 1.f, true},
        {"1 m above, reach just short", 1.f, 0.999f, false},
        {"1 m above, reach 0", 1.f, 0.f, false},
        {"0.25 m above, reach exactly 0.25", 0.25f, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = engine::Physics::Raycast(Vec3(0, c.height, 0), engine::math::kDown, c.maxDistance,
                                            engine::kAllLayers);
        ASSERT_EQ(hit.has_value(), c.hit);
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject().name, "layer 0");
        // The ray runs straight down to y = 0, so its length equals the starting height.
        EXPECT_NEAR(hit->distance, c.height, 1e-6f);
        EXPECT_NEAR(hit->point.y, 0.f, 1e-6f);
    }
    // Starting on the face and slanting gently into it is a hit at 0 too; slanting away is none.
    auto slanted = engine::Physics::Raycast(Vec3(0, 0, 0), Vec3(1, -0.2f, 0), 1.f, engine::kAllLayers);
    ASSERT_TRUE(slanted);
    // Compared exactly: a start on the surface must report 0, not a tiny positive or negative
    // distance.
    EXPECT_EQ(slanted->distance, 0.f);
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0, 0, 0), Vec3(1, 1, 0), 1.f, engine::kAllLayers));
    // A negative reach is no ray at all.
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0, 0, 0), engine::math::kDown, -1.f, engine::kAllLayers));
}

}  // namespace
