/*
 * Checks engine::Physics::Raycast against distances and normals worked out by hand, then checks
 * which colliders a ray may see and how soon it sees them change. The fixture builds a fresh scene
 * for each of its tests and runs one step, and the tests then aim rays at that scene or at boxes
 * they add. Raycast and the LayerMask functions take no engine argument, so an engine has to be
 * alive before they are of use. Layer changes and moves are followed by a Tick or SyncTransforms
 * before the next ray, while disabling or resizing a collider is expected to show without either.
 * The last two tests cover layer names with an engine, after it is gone and with none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using namespace physics_test;

// Ground: a 10 × 1 × 10 box whose top face is y = 0 and whose edges are x, z = ±5. The other
// shapes stand far enough apart that each ray can reach only the one it is aimed at.
class RaycastTest : public ::testing::Test {
protected:
    RaycastTest() : e(StepPerFrame()) {
        // Layer names belong to the running engine, so this can only come after e is constructed.
        engine::LayerMask::SetLayerName(8, "environment");
        ground = &MakeBox(e, "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
        ground->layer = 8;
        // Turned by 45 degrees, the box points an edge at -x, and that edge lies at x = 20 - √2.
        MakeBox(e, "rotated box", Vec3(20, 0, 0), Vec3(2, 2, 2), engine::math::Euler(0, 45, 0));
        engine::GameObject& capsule = e.CreateObject("capsule");
        capsule.transform().SetPosition(Vec3(0, 5, 30));
        // With radius 0.5 and height 3 about y = 5, the capsule spans y = 3.5 to 6.5, and its
        // straight side runs from y = 4 to 6.
        capsule.AddComponent<engine::CapsuleCollider>(Vec3(0.f), 0.5f, 3.f);
        engine::GameObject& sphere = e.CreateObject("sphere");
        sphere.transform().SetPosition(Vec3(0, 5, 40));
        sphere.AddComponent<engine::SphereCollider>(Vec3(0.f), 1.f);
        // The ground got its layer after its collider was added, and a layer change is picked up
        // by a step.
        e.Tick();
    }
    engine::Engine e;
    engine::GameObject* ground = nullptr;
};

struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    std::optional<std::string> hitObject;  // nullopt: no hit
    // Measured in world units along the normalized direction, not in multiples of its length; like
    // normal, it is compared only when a hit is expected.
    float distance;
    Vec3 normal;
};

// A ray that starts exactly on a face hits it at distance 0 when heading inwards, but not when
// heading out or along it, and a ray that starts inside a shape does not hit that shape.
TEST_F(RaycastTest, HitsMatchTheAnalyticAnswer) {
    // Half the diagonal of the 2 x 2 rotated box. At z = 0.3 its slanted face has receded by 0.3
    // from the edge at 20 - √2, so a ray from x = 15 travels 5.3 - √2.
    const float r2 = std::sqrt(2.f);
    // For the capsule's rounded end, y = 6.2 is 0.2 above the centre of the cap at y = 6, so the
    // surface is √(0.25 - 0.04) = √0.21 from the axis. The sphere ray is 0.5 off centre and meets
    // it √(1 - 0.25) = √0.75 above the middle.
    const RayCase cases[] = {
        {"starting on the top face, down", Vec3(1, 0, 1), Vec3(0, -1, 0), 0.35f, "ground", 0.f,
         Vec3(0, 1, 0)},
        {"starting on the top face, up", Vec3(1, 0, 1), Vec3(0, 1, 0), 10.f, std::nullopt, 0, Vec3(0)},
        {"starting on the top face, along it", Vec3(1, 0, 1), Vec3(1, 0, 0), 10.f, std::nullopt, 0, Vec3(0)},
        {"1 mm above the top face", Vec3(1, 0.001f, 1), Vec3(0, -1, 0), 0.35f, "ground", 0.001f,
         Vec3(0, 1, 0)},
        {"1 cm beside the box edge", Vec3(5.01f, 0.1f, 0), Vec3(0, -1, 0), 2.f, std::nullopt, 0, Vec3(0)},
        {"1 cm inside the box edge", Vec3(4.99f, 0.1f, 0), Vec3(0, -1, 0), 2.f, "ground", 0.1f,
         Vec3(0, 1, 0)},
        {"slanted onto the side face", Vec3(7, 0, 0), Vec3(-1, -0.2f, 0), 10.f, "ground",
         std::sqrt(4.f + 0.16f), Vec3(1, 0, 0)},
        {"inside the box, down", Vec3(0, -0.5f, 0), Vec3(0, -1, 0), 10.f, std::nullopt, 0, Vec3(0)},
        {"inside the box, sideways", Vec3(0, -0.5f, 0), Vec3(1, 0, 0), 10.f, std::nullopt, 0, Vec3(0)},
        {"shorter than the gap", Vec3(1, 0.5f, 1), Vec3(0, -1, 0), 0.49f, std::nullopt, 0, Vec3(0)},
        {"rotated box, off-centre", Vec3(15, 0, 0.3f), Vec3(1, 0, 0), 10.f, "rotated box", 5.3f - r2,
         Vec3(-1, 0, 1) / r2},
        {"rotated box, passing its corner", Vec3(15, 0, r2 + 0.01f), Vec3(1, 0, 0), 10.f, std::nullopt, 0,
         Vec3(0)},
        {"capsule side", Vec3(-5, 5.5f, 30), Vec3(1, 0, 0), 10.f, "capsule", 4.5f, Vec3(-1, 0, 0)},
        {"capsule top", Vec3(0, 10, 30), Vec3(0, -1, 0), 10.f, "capsule", 3.5f, Vec3(0, 1, 0)},
        {"capsule rounded end", Vec3(-5, 6.2f, 30), Vec3(1, 0, 0), 10.f, "capsule", 5.f - std::sqrt(0.21f),
         Vec3(-std::sqrt(0.21f), 0.2f, 0) / 0.5f},
        {"beside the capsule", Vec3(-5, 5, 30.51f), Vec3(1, 0, 0), 10.f, std::nullopt, 0, Vec3(0)},
        {"sphere", Vec3(0.5f, 10, 40), Vec3(0, -1, 0), 10.f, "sphere", 5.f - std::sqrt(0.75f),
         Vec3(0.5f, std::sqrt(0.75f), 0)},
        {"inside the sphere", Vec3(0, 5, 40), Vec3(0, 1, 0), 10.f, std::nullopt, 0, Vec3(0)},
        {"direction not unit length", Vec3(1, 2, 1), Vec3(0, -4, 0), 3.f, "ground", 2.f, Vec3(0, 1, 0)},
        {"zero direction", Vec3(1, 2, 1), Vec3(0), 3.f, std::nullopt, 0, Vec3(0)},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = engine::Physics::Raycast(c.origin, c.direction, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.hitObject.has_value());
        // An expected miss ends here, which also keeps the zero direction away from the normalize
        // below, where it would give NaN.
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject().name, *c.hitObject);
        EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
        EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.f, 1e-5f);
        // Without normalizing, the direction (0, -4, 0) from y = 2 at distance 2 would give y = -6
        // instead of the top face at y = 0.
        Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit->point - expectedPoint), 0.f, 1e-5f);
    }
}

TEST_F(RaycastTest, LayerMaskSelectsWhatIsHit) {
    Vec3 origin(1, 1, 1);
    EXPECT_TRUE(engine::Physics::Raycast(origin, engine::math::kDown, 2.f,
                                         engine::LayerMask::GetMask({"environment"})));
    EXPECT_FALSE(
        engine::Physics::Raycast(origin, engine::math::kDown, 2.f, engine::LayerMask::GetMask({"Default"})));
    EXPECT_TRUE(engine::Physics::Raycast(origin, engine::math::kDown, 2.f));  // the default mask has layer 8

    // A change of the object's layer is seen from the next step on.
    ground->layer = 2;  // "Ignore Raycast"
    e.Tick();
    // The same ray finds the ground again with kAllLayers, so this miss comes from the default
    // mask and not from the ground having gone.
    EXPECT_FALSE(engine::Physics::Raycast(origin, engine::math::kDown, 2.f));
    EXPECT_TRUE(engine::Physics::Raycast(origin, engine::math::kDown, 2.f, engine::kAllLayers));
}

// A static collider is looked at only when it may have moved: moves of an ancestor and a new
// parent must tell it as surely as a move of its own.
TEST_F(RaycastTest, StaticGeometryFollowsItsAncestorsAndANewParent) {
    engine::GameObject& rig = e.CreateObject("rig");
    engine::GameObject& arm = e.CreateObject("arm", &rig.transform());
    engine::GameObject& block = MakeBox(e, "block", Vec3(0, 10, 0), Vec3(1, 1, 1));
    block.transform().SetParent(&arm.transform());
    engine::GameObject& crane = e.CreateObject("crane");
    e.RunFrames(3);
    // The ray ends at y = 5, above the ground, so a block that has left reads as a miss; -1 cannot
    // be mistaken for a distance.
    auto downAt = [](float x) {
        auto hit = engine::Physics::Raycast(Vec3(x, 30, 0), engine::math::kDown, 25.f, engine::kAllLayers);
        return hit ? hit->distance : -1.f;
    };
    // The block's top is at 10 + 0.5, and 30 - 10.5 = 19.5. Once the rig has moved by (10, 5, 0),
    // the top is at 15.5 and the distance 14.5.
    EXPECT_NEAR(downAt(0), 19.5f, 1e-4f);
    rig.transform().SetPosition(Vec3(10, 5, 0));
    e.Tick();
    EXPECT_NEAR(downAt(10), 14.5f, 1e-4f) << "the grandparent moved";
    EXPECT_LT(downAt(0), 0.f) << "nothing left where it was";

    // Reparenting keeps the world position: the block stays at (10, 15, 0) while the crane is at
    // the origin, and then follows the crane by -20 in x.
    block.transform().SetParent(&crane.transform());
    crane.transform().SetPosition(Vec3(-20, 0, 0));  // the block, 10 m to its right, comes to -10
    e.Tick();
    EXPECT_NEAR(downAt(-10), 14.5f, 1e-4f) << "the new parent moved";
    // If the block still followed the rig, this move of 20 in x would take it away from x = -10
    // and the ray would miss.
    rig.transform().SetPosition(Vec3(30, 0, 0));
    e.Tick();
    EXPECT_NEAR(downAt(-10), 14.5f, 1e-4f) << "the old parent no longer moves it";
}

TEST_F(RaycastTest, TriggersAndDisabledCollidersAreNotHit) {
    engine::GameObject& volume = MakeBox(e, "volume", Vec3(1, 1, 1), Vec3(1, 1, 1));
    volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    engine::GameObject& lid = MakeBox(e, "lid", Vec3(1, 2, 1), Vec3(1, 0.2f, 1));

    auto hit = engine::Physics::Raycast(Vec3(1, 3, 1), engine::math::kDown, 5.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "lid");

    // With the lid off, the trigger volume is the first thing in the ray's way, its top at y =
    // 1.5. A distance of 3 rather than 1.5 shows that the ray went through it to the ground. No
    // step runs in between.
    lid.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    hit = engine::Physics::Raycast(Vec3(1, 3, 1), engine::math::kDown, 5.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "ground");
    EXPECT_NEAR(hit->distance, 3.f, 1e-5f);
}

TEST_F(RaycastTest, MovedStaticGeometryIsHitWhereItNowIs) {
    engine::GameObject& block = MakeBox(e, "block", Vec3(0, 10, 0), Vec3(1, 1, 1));
    e.Tick();
    block.transform().SetPosition(Vec3(0, 20, 0));
    // Stands in for a Tick. The ray reaches down to y = 10, so a block left at its old place would
    // still be hit, but at 19.5 instead of 9.5.
    engine::Physics::SyncTransforms();
    auto hit = engine::Physics::Raycast(Vec3(0, 30, 0), engine::math::kDown, 20.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-5f);

    // Resizing rebuilds the shape before the next ray.
    block.GetComponent<engine::BoxCollider>()->SetSize(Vec3(1, 3, 1));
    hit = engine::Physics::Raycast(Vec3(0, 30, 0), engine::math::kDown, 20.f);
    ASSERT_TRUE(hit);
    // The taller box reaches 1.5 above its centre at y = 20, so its top is at 21.5.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-5f);
}

// The inner scope destroys the first engine before the second is made, so a name that outlived its
// engine would be found by the last lookup.
TEST(LayerMaskTest, NamesAreLookedUpPerEngine) {
    engine::LogCapture log;
    {
        engine::Engine e;
        EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), 0);
        engine::LayerMask::SetLayerName(9, "trigger");
        EXPECT_EQ(engine::LayerMask::NameToLayer("trigger"), 9);
        EXPECT_EQ(engine::LayerMask::LayerToName(9), "trigger");
        // An unknown name adds no bit and is logged, while the known names still count: 1 + 512 =
        // 513.
        EXPECT_EQ(engine::LayerMask::GetMask({"Default", "trigger", "no such layer"}), (1 << 0) | (1 << 9));
        EXPECT_TRUE(log.Contains("no such layer"));
    }
    engine::Engine other;
    EXPECT_EQ(engine::LayerMask::NameToLayer("trigger"), -1);
}

// With no engine alive even "Default" is unknown, and its mask is 0 rather than the 1 that layer 0
// would give; the lookups log this instead of failing.
TEST(LayerMaskTest, WithoutAnEngineNoNameIsALayer) {
    engine::LogCapture log;
    EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), -1);
    EXPECT_EQ(engine::LayerMask::LayerToName(0), "");
    EXPECT_EQ(engine::LayerMask::GetMask({"Default"}), 0);
    EXPECT_TRUE(log.Contains("no engine"));
}

}  // namespace
