// Promises of the physics headers not pinned elsewhere: a body turning in place is written back,
// round shapes beyond the ray's reach are missed, the surface skin, layer 0 in the layer matrix,
// and a collider a callback takes out of the simulation hears no enter it cannot leave.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using namespace physics_test;

TEST(PhysicsContractTest, ABodyTurningInPlaceHasItsRotationWrittenBack) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& top = e.CreateObject("top");
    auto& body = top.AddComponent<engine::Rigidbody>();
    top.AddComponent<engine::SphereCollider>();
    body.SetUseGravity(false);
    body.SetAngularVelocity(Vec3(0, 1, 0));
    e.RunFrames(50);  // one second at 1 rad/s
    EXPECT_EQ(top.transform().position(), Vec3(0.f));
    EXPECT_GT(engine::math::Angle(top.transform().rotation(), engine::math::kIdentity), 30.f);
    EXPECT_NEAR(engine::math::Angle(top.transform().rotation(), body.rotation()), 0.f, 1e-3f);
}

TEST(PhysicsContractTest, RoundShapesAreHitWithinTheReachOnly) {
    engine::Engine e(StepPerFrame());
    // A sphere whose top is y = 0 at x = 0; an upright capsule whose rounded top is y = 1.5 at x = 10.
    e.CreateObject("sphere").AddComponent<engine::SphereCollider>(Vec3(0, -0.5f, 0), 0.5f);
    engine::GameObject& capsule = e.CreateObject("capsule");
    capsule.transform().SetPosition(Vec3(10, 0, 0));
    capsule.AddComponent<engine::CapsuleCollider>(Vec3(0.f), 0.5f, 3.f);
    e.Tick();
    struct Case {
        const char* name;
        Vec3 origin;
        float reach;
        bool hit;
    } cases[] = {
        {"sphere, exactly in reach", Vec3(0, 1, 0), 1.f, true},
        {"sphere, just beyond", Vec3(0, 1, 0), 0.99f, false},
        {"capsule end, exactly in reach", Vec3(10, 2.5f, 0), 1.f, true},
        {"capsule end, just beyond", Vec3(10, 2.5f, 0), 0.99f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = engine::Physics::Raycast(c.origin, engine::math::kDown, c.reach);
        EXPECT_EQ(hit.has_value(), c.hit);
        if (hit) {
            EXPECT_NEAR(hit->distance, 1.f, 1e-5f);
        }
    }
}

TEST(PhysicsContractTest, ARayStartingWithinTheSkinBelowAFaceHitsIt) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "box", Vec3(0, -0.5f, 0), Vec3(1.f));
    e.Tick();
    const float skin = engine::Physics::kSurfaceSkin;
    auto within = engine::Physics::Raycast(Vec3(0, -0.6f * skin, 0), engine::math::kDown, 1.f);
    ASSERT_TRUE(within);
    EXPECT_EQ(within->distance, 0.f);
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0, -1.4f * skin, 0), engine::math::kDown, 1.f));
}

TEST(PhysicsContractTest, LayerZeroTakesPartInTheLayerMatrix) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    engine::Physics::IgnoreLayerCollision(8, 0);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 0));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 0));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 32));  // out of range: meets
}

// A volume that takes the entering runner's collider out of the simulation in its enter callback.
class Repeller : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        other.SetEnabled(false);
    }
    void OnTriggerExit(engine::Collider&) override { ++exits; }
    int enters = 0, exits = 0;
};

TEST(PhysicsContractTest, AColliderRemovedByACallbackHearsNoEnterItCannotLeave) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& volume = MakeBox(e, "volume", Vec3(0, 1, 0), Vec3(4, 2, 4));
    volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& repeller = volume.AddComponent<Repeller>();
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
    runner.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto& events = runner.AddComponent<EventRecorder>();
    e.RunFrames(5);
    EXPECT_EQ(repeller.enters, 1);
    EXPECT_EQ(repeller.exits, 1);
    EXPECT_EQ(events.enters.size(), events.exits.size()) << "every enter heard is left again";
}

}  // namespace
