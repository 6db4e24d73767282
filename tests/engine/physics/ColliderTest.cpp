#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using namespace physics_test;

// A body made of two boxes: a 1 m cube at its feet and a thin 1 m post on top.
TEST(ColliderTest, BodyWithSeveralCollidersMovesAsOneAndReportsTheRightOne) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& ground = MakeBox(e, "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    auto& groundEvents = ground.AddComponent<EventRecorder>();
    engine::GameObject& body = e.CreateObject("body");
    body.transform().SetPosition(Vec3(0, 2, 0));
    auto& base = body.AddComponent<engine::BoxCollider>(Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    auto& post = body.AddComponent<engine::BoxCollider>(Vec3(0, 1.5f, 0), Vec3(0.2f, 1, 0.2f));
    auto& rb = body.AddComponent<engine::Rigidbody>();
    rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(base.attachedRigidbody(), &rb);
    e.RunFrames(100);

    EXPECT_NEAR(body.transform().position().y, 0.f, 0.02f);
    ASSERT_EQ(groundEvents.contacts, std::vector<std::string>{"body"});
    EXPECT_EQ(groundEvents.lastCollision.collider, &base);
    EXPECT_EQ(groundEvents.lastCollision.rigidbody, &rb);

    auto hit = engine::Physics::Raycast(Vec3(0, 5, 0), engine::math::kDown, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &post);
    EXPECT_NEAR(hit->point.y, body.transform().position().y + 2.f, 1e-4f);
    hit = engine::Physics::Raycast(Vec3(0.4f, 5, 0), engine::math::kDown, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &base);

    // Without its post the body is a plain cube.
    post.SetEnabled(false);
    hit = engine::Physics::Raycast(Vec3(0, 5, 0), engine::math::kDown, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &base);
    e.RunFrames(10);
    EXPECT_NEAR(body.transform().position().y, 0.f, 0.02f);
}

// A runner with a head sensor, a trigger collider on the body's own object, runs under a bar.
TEST(ColliderTest, TriggerColliderOnABodyMovesWithItAndSensesStaticGeometry) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 40));
    MakeBox(e, "bar", Vec3(0, 2.2f, 10), Vec3(4, 0.2f, 0.2f));  // above the capsule, at the sensor
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
    auto& sensor = runner.AddComponent<engine::SphereCollider>(Vec3(0, 1.1f, 0), 0.3f);
    sensor.SetIsTrigger(true);
    auto& events = runner.AddComponent<EventRecorder>();
    auto& body = *runner.GetComponent<engine::Rigidbody>();
    EXPECT_EQ(sensor.attachedRigidbody(), &body);

    for (int i = 0; i < 150; ++i) {
        body.SetVelocity(Vec3(0, body.velocity().y, 5));
        e.Tick();
    }
    EXPECT_GT(runner.transform().position().z, 12.f);  // the sensor stops nothing
    EXPECT_EQ(events.enters, std::vector<std::string>{"bar"});
    EXPECT_EQ(events.exits, std::vector<std::string>{"bar"});
    // Rays pass through the sensor and hit the capsule.
    Vec3 p = runner.transform().position();
    auto hit = engine::Physics::Raycast(p + Vec3(0, 3, 0), engine::math::kDown, 5.f, engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, runner.GetComponent<engine::CapsuleCollider>());
}

TEST(ColliderTest, LyingCapsuleAndScaledObjects) {
    engine::Engine e(StepPerFrame());
    // A unit cube scaled to a 6 × 0.5 × 6 slab, as level builders scale primitives.
    engine::GameObject& slab = e.CreateObject("slab");
    slab.transform().SetLocalScale(Vec3(6, 0.5f, 6));
    slab.transform().SetPosition(Vec3(0, -0.25f, 0));
    slab.AddComponent<engine::BoxCollider>();
    engine::GameObject& log = e.CreateObject("log");
    log.transform().SetPosition(Vec3(0, 2, 0));
    log.AddComponent<engine::CapsuleCollider>(Vec3(0.f), 0.25f, 2.f, /*upright=*/false);
    log.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    e.RunFrames(100);
    EXPECT_NEAR(log.transform().position().y, 0.25f, 0.02f);

    auto along = engine::Physics::Raycast(Vec3(0, 0.25f, -5), engine::math::kForward, 10.f);
    ASSERT_TRUE(along);
    EXPECT_EQ(along->collider->gameObject().name, "log");
    EXPECT_NEAR(along->distance, 4.f, 1e-3f);  // the log's end at z = -1

    slab.transform().SetLocalScale(Vec3(6, 1.5f, 6));  // now 0.75 tall above its centre
    e.RunFrames(100);
    EXPECT_NEAR(log.transform().position().y, 0.75f, 0.02f);
}

}  // namespace

namespace {

TEST(ColliderTest, ColliderOnAChildOfABodyNeitherHoldsNorTriggersIt) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 3, 0));
    auto& events = runner.AddComponent<EventRecorder>();
    // A model part with a solid box inside the capsule, and a pick-up zone around it.
    engine::GameObject& part = e.CreateObject("part", &runner.transform());
    part.AddComponent<engine::BoxCollider>(Vec3(0.f), Vec3(0.5f));
    engine::GameObject& zone = e.CreateObject("zone", &runner.transform());
    zone.AddComponent<engine::SphereCollider>(Vec3(0.f), 1.5f).SetIsTrigger(true);
    e.RunFrames(100);
    EXPECT_NEAR(runner.transform().position().y, 1.f, 0.02f);
    EXPECT_NEAR(runner.transform().position().x, 0.f, 1e-4f);
    EXPECT_TRUE(events.enters.empty());
    EXPECT_EQ(events.contacts, std::vector<std::string>{"ground"});
}

}  // namespace

namespace {

// Each shape measured by rays from above (down to its top) and from the west (to its side):
// first as built with the defaults, then after a change to one dimension.
TEST(ColliderTest, ShapesHaveTheirDefaultsAndChangeAtOnce) {
    struct Extent {
        float top, side;  // y of the top; x of the west side
    };
    struct Case {
        const char* name;
        std::function<engine::Collider&(engine::GameObject&)> add;
        Extent built;
        std::function<void(engine::Collider&)> change;
        Extent changed;
    } cases[] = {
        {"box",
         [](engine::GameObject& o) -> engine::Collider& { return o.AddComponent<engine::BoxCollider>(); },
         {0.5f, -0.5f},
         [](engine::Collider& c) { static_cast<engine::BoxCollider&>(c).SetSize(Vec3(3, 1, 1)); },
         {0.5f, -1.5f}},
        {"box, centre moved",
         [](engine::GameObject& o) -> engine::Collider& { return o.AddComponent<engine::BoxCollider>(); },
         {0.5f, -0.5f},
         [](engine::Collider& c) { c.SetCenter(Vec3(-0.25f, 0, 0)); },
         {0.5f, -0.75f}},
        {"sphere",
         [](engine::GameObject& o) -> engine::Collider& { return o.AddComponent<engine::SphereCollider>(); },
         {0.5f, -0.5f},
         [](engine::Collider& c) { static_cast<engine::SphereCollider&>(c).SetRadius(0.25f); },
         {0.25f, -0.25f}},
        {"capsule, taller",
         [](engine::GameObject& o) -> engine::Collider& { return o.AddComponent<engine::CapsuleCollider>(); },
         {1.f, -0.5f},
         [](engine::Collider& c) { static_cast<engine::CapsuleCollider&>(c).SetHeight(4.f); },
         {2.f, -0.5f}},
        {"capsule, wider",
         [](engine::GameObject& o) -> engine::Collider& { return o.AddComponent<engine::CapsuleCollider>(); },
         {1.f, -0.5f},
         [](engine::Collider& c) { static_cast<engine::CapsuleCollider&>(c).SetRadius(0.75f); },
         {1.f, -0.75f}},
        {"capsule, laid down",
         [](engine::GameObject& o) -> engine::Collider& { return o.AddComponent<engine::CapsuleCollider>(); },
         {1.f, -0.5f},
         [](engine::Collider& c) { static_cast<engine::CapsuleCollider&>(c).SetUpright(false); },
         {0.5f, -0.5f}},
    };
    auto measure = [](Extent& out) {
        auto top = engine::Physics::Raycast(Vec3(0, 5, 0), engine::math::kDown, 10.f);
        auto side = engine::Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), 10.f);
        ASSERT_TRUE(top && side);
        out = {5.f - top->distance, -5.f + side->distance};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e(StepPerFrame());
        engine::Collider& collider = c.add(e.CreateObject("shape"));
        e.Tick();
        Extent seen{};
        measure(seen);
        EXPECT_NEAR(seen.top, c.built.top, 1e-5f);
        EXPECT_NEAR(seen.side, c.built.side, 1e-5f);
        c.change(collider);
        measure(seen);
        EXPECT_NEAR(seen.top, c.changed.top, 1e-5f);
        EXPECT_NEAR(seen.side, c.changed.side, 1e-5f);
    }
}

}  // namespace

namespace {

// Scaling a body's object rebuilds its colliders for the new scale: the solid one is hit further
// out, the trigger one reaches a box it did not reach before.
TEST(ColliderTest, ScalingABodyScalesItsSolidAndTriggerColliders) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& ball = e.CreateObject("ball");
    ball.AddComponent<engine::SphereCollider>(Vec3(0.f), 0.5f);
    ball.AddComponent<engine::SphereCollider>(Vec3(0.f), 1.f).SetIsTrigger(true);
    ball.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    auto& events = ball.AddComponent<EventRecorder>();
    MakeBox(e, "post", Vec3(1.75f, 0, 0), Vec3(1.f));  // its near face at x = 1.25
    e.RunFrames(2);
    EXPECT_TRUE(events.enters.empty());
    ball.transform().SetLocalScale(Vec3(2.f));
    e.Tick();
    EXPECT_EQ(events.enters, std::vector<std::string>{"post"});
    auto hit = engine::Physics::Raycast(Vec3(0, 5, 0), engine::math::kDown, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.f, 1e-5f);
}

}  // namespace
