// Ignored collider pairs: named in either order, a body acts as one, and bodies that ignore other
// colliders still meet everything else.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Collider;
using engine::Vec3;
using namespace physics_test;

// A runner (a capsule and a small hat on one body) dropped 2 m onto a floor whose top is y = 0,
// through a trigger volume that both its colliders enter and stay in on landing, beside two far-away boxes
// that take no part in the fall.
struct Drop {
    engine::Engine e{StepPerFrame()};
    Collider* floor =
        &*MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10)).GetComponent<engine::BoxCollider>();
    Collider* volume = nullptr;
    Collider* farA = &*MakeBox(e, "far a", Vec3(50, 0, 0), Vec3(1, 1, 1)).GetComponent<engine::BoxCollider>();
    Collider* farB =
        &*MakeBox(e, "far b", Vec3(-50, 0, 0), Vec3(1, 1, 1)).GetComponent<engine::BoxCollider>();
    engine::GameObject* runner = &MakeRunner(e, "runner", Vec3(0, 3, 0));
    Collider* capsule = runner->GetComponent<engine::CapsuleCollider>();
    Collider* hat = &runner->AddComponent<engine::SphereCollider>(Vec3(0, 1.1f, 0), 0.1f);
    EventRecorder* events = &runner->AddComponent<EventRecorder>();

    Drop() {
        engine::GameObject& v = MakeBox(e, "volume", Vec3(0, 1.9f, 0), Vec3(4, 0.6f, 4));
        volume = v.GetComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
    }
};

TEST(IgnoreCollisionTest, AnIgnoredPairPassesThroughWhicheverWayItWasNamed) {
    using engine::Physics::IgnoreCollision;
    struct Case {
        const char* name;
        std::function<void(Drop&)> ignore;
        bool fallsThrough;
        size_t volumeEnters;
    } cases[] = {
        {"nothing ignored", [](Drop&) {}, false, 2},
        {"runner, floor", [](Drop& d) { IgnoreCollision(*d.capsule, *d.floor); }, true, 2},
        {"floor, runner", [](Drop& d) { IgnoreCollision(*d.floor, *d.capsule); }, true, 2},
        {"the body's other collider", [](Drop& d) { IgnoreCollision(*d.hat, *d.floor); }, true, 2},
        {"named twice, taken back once in the other order",
         [](Drop& d) {
             IgnoreCollision(*d.capsule, *d.farA);  // both keep other ignored pairs
             IgnoreCollision(*d.floor, *d.farB);
             IgnoreCollision(*d.capsule, *d.floor);
             IgnoreCollision(*d.capsule, *d.floor);
             IgnoreCollision(*d.floor, *d.capsule, false);
         },
         false, 2},
        {"named twice, taken back once in the same order",
         [](Drop& d) {
             IgnoreCollision(*d.capsule, *d.farA);  // both keep other ignored pairs
             IgnoreCollision(*d.floor, *d.farB);
             IgnoreCollision(*d.capsule, *d.floor);
             IgnoreCollision(*d.capsule, *d.floor, false);
         },
         false, 2},
        // Taking one pair back leaves the other pairs of the same collider ignored.
        {"floor taken back from the hat, still ignored by the capsule",
         [](Drop& d) {
             IgnoreCollision(*d.capsule, *d.floor);
             IgnoreCollision(*d.hat, *d.floor);
             IgnoreCollision(*d.hat, *d.floor, false);
         },
         true, 2},
        {"the floor's pair with another collider taken back",
         [](Drop& d) {
             IgnoreCollision(*d.floor, *d.capsule);
             IgnoreCollision(*d.farA, *d.floor);
             IgnoreCollision(*d.farA, *d.floor, false);
         },
         true, 2},
        {"another ignored pair goes with its destroyed collider",
         [](Drop& d) {
             IgnoreCollision(*d.floor, *d.capsule);
             IgnoreCollision(*d.farA, *d.farB);
             d.e.Destroy(*d.farB);
         },
         true, 2},
        {"volume, the body's hat", [](Drop& d) { IgnoreCollision(*d.volume, *d.hat); }, false, 0},
        {"the body's capsule, volume", [](Drop& d) { IgnoreCollision(*d.capsule, *d.volume); }, false, 0},
        // Both sides ignore something, but not each other: they still meet.
        {"runner and floor each ignore another box",
         [](Drop& d) {
             IgnoreCollision(*d.capsule, *d.farA);
             IgnoreCollision(*d.farB, *d.floor);
             IgnoreCollision(*d.farA, *d.volume);
         },
         false, 2},
        {"runner ignores both far boxes, floor one of them",
         [](Drop& d) {
             IgnoreCollision(*d.farA, *d.capsule);
             IgnoreCollision(*d.hat, *d.farB);
             IgnoreCollision(*d.floor, *d.farA);
         },
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop d;
        c.ignore(d);
        d.e.RunFrames(60);  // 1.2 s: lands after about 0.64 s, or falls on through
        float y = d.runner->transform().position().y;
        if (c.fallsThrough) {
            EXPECT_LT(y, -1.f);
            EXPECT_TRUE(d.events->contacts.empty());
        } else {
            EXPECT_NEAR(y, 1.f, 0.02f);
            EXPECT_EQ(d.events->contacts, std::vector<std::string>{"floor"});
        }
        EXPECT_EQ(d.events->enters.size(), c.volumeEnters);
    }
}

TEST(IgnoreCollisionTest, TheWorldAnswersForThePairInEitherOrder) {
    Drop d;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(d.e);
    engine::Physics::IgnoreCollision(*d.floor, *d.capsule);
    EXPECT_TRUE(world.IsIgnoringCollision(*d.floor, *d.capsule));
    EXPECT_TRUE(world.IsIgnoringCollision(*d.capsule, *d.floor));
    EXPECT_FALSE(world.IsIgnoringCollision(*d.capsule, *d.farA));
    EXPECT_FALSE(world.IsIgnoringCollision(*d.farA, *d.floor));
    engine::Physics::IgnoreCollision(*d.capsule, *d.farA);
    EXPECT_TRUE(world.IsIgnoringCollision(*d.farA, *d.capsule));
    EXPECT_FALSE(world.IsIgnoringCollision(*d.farA, *d.floor));  // both ignore something, not each other
    engine::Physics::IgnoreCollision(*d.capsule, *d.floor, false);
    EXPECT_FALSE(world.IsIgnoringCollision(*d.floor, *d.capsule));
    EXPECT_TRUE(world.IsIgnoringCollision(*d.capsule, *d.farA));
}

}  // namespace
