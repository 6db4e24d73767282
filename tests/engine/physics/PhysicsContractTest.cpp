// Promises of the physics headers not pinned elsewhere: poses written back, round and scaled
// shapes, the surface skin, layers and their names, callbacks that take colliders out of the
// simulation, kinematic bodies, ignored pairs of a destroyed collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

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
    const Vec3 down = engine::math::kDown, east(1, 0, 0);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float reach;
        bool hit;
    } cases[] = {
        {"sphere, exactly in reach", Vec3(0, 1, 0), down, 1.f, true},
        {"sphere, just beyond", Vec3(0, 1, 0), down, 0.99f, false},
        {"capsule end, exactly in reach", Vec3(10, 2.5f, 0), down, 1.f, true},
        {"capsule end, just beyond", Vec3(10, 2.5f, 0), down, 0.99f, false},
        {"capsule side, exactly in reach", Vec3(8.5f, 0, 0), east, 1.f, true},
        {"capsule side, just beyond", Vec3(8.5f, 0, 0), east, 0.99f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = engine::Physics::Raycast(c.origin, c.direction, c.reach);
        EXPECT_EQ(hit.has_value(), c.hit);
        if (hit) {
            EXPECT_NEAR(hit->distance, 1.f, 1e-5f);
        }
    }
}

// A sphere is hit on its surface, not on its bounding box: rays that reach into the box's corner
// but not to the surface, or that start in the corner heading away, find nothing.
TEST(PhysicsContractTest, ASphereIsHitOnItsSurfaceNotItsBox) {
    engine::Engine e(StepPerFrame());
    e.CreateObject("sphere").AddComponent<engine::SphereCollider>(Vec3(0.f), 1.f);
    e.Tick();
    // Along y = 0.6 from x = -5: the box is entered at 4, the surface at 4.2.
    auto grazing = [](float reach) {
        return engine::Physics::Raycast(Vec3(-5, 0.6f, 0), Vec3(1, 0, 0), reach);
    };
    EXPECT_FALSE(grazing(4.1f)) << "into the box, short of the surface";
    auto hit = grazing(4.3f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.2f, 1e-5f);
    EXPECT_NEAR(hit->normal.y, 0.6f, 1e-5f);
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0.8f, 0.8f, 0), Vec3(1, 1, 0), 5.f))
        << "from the corner, away";
}

TEST(PhysicsContractTest, ARayStartingWithinTheSkinBelowAFaceHitsIt) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "box", Vec3(0, -0.5f, 0), Vec3(1.f));
    e.Tick();
    // The skin is 5 mm: 3 mm inside still starts on the face, 7 mm inside is inside the box.
    auto within = engine::Physics::Raycast(Vec3(0, -0.003f, 0), engine::math::kDown, 1.f);
    ASSERT_TRUE(within);
    EXPECT_EQ(within->distance, 0.f);
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0, -0.007f, 0), engine::math::kDown, 1.f));
    // From within the skin, heading out of the face or along it, there is nothing to hit.
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0, -0.003f, 0), engine::math::kUp, 1.f));
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0, -0.003f, 0), Vec3(1, 0, 0), 1.f));
}

// Exactly kSurfaceSkin below the surface still counts as on it. Pebbles of 1 cm keep the depth
// exact in single precision (0.01 - 0.005 rounds to nothing; the pebbles stand apart along z, the
// offsets are across it); each is hit at 0 from exactly the skin's depth and missed from a
// millimetre deeper.
TEST(PhysicsContractTest, ARayStartingExactlySkinDeepHitsTheSurfaceItStartsBelow) {
    const float skin = engine::Physics::kSurfaceSkin;
    struct Case {
        const char* name;
        float z;                // pebble centre
        Vec3 offset;            // ray origin from the centre
        Vec3 direction, along;  // into the surface; along it
    } cases[] = {
        {"box, below the top face", 0, Vec3(0, 0.01f - skin, 0), Vec3(0, -1, 0), Vec3(1, 0, 0)},
        {"box, beside the side face", 0, Vec3(-(0.01f - skin), 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
        {"sphere", 10, Vec3(0, 0.01f - skin, 0), Vec3(0, -1, 0), Vec3(1, 0, 0)},
        {"capsule side", 20, Vec3(0.01f - skin, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1)},
    };
    engine::Engine e(StepPerFrame());
    e.CreateObject("box").AddComponent<engine::BoxCollider>(Vec3(0.f), Vec3(0.02f));
    engine::GameObject& sphere = e.CreateObject("sphere");
    sphere.transform().SetPosition(Vec3(0, 0, 10));
    sphere.AddComponent<engine::SphereCollider>(Vec3(0.f), 0.01f);
    engine::GameObject& capsule = e.CreateObject("capsule");
    capsule.transform().SetPosition(Vec3(0, 0, 20));
    capsule.AddComponent<engine::CapsuleCollider>(Vec3(0.f), 0.01f, 0.04f);
    e.Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 centre(0, 0, c.z);
        auto hit = engine::Physics::Raycast(centre + c.offset, c.direction, 1.f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->distance, 0.f);
        EXPECT_NEAR(glm::dot(hit->normal, c.direction), -1.f, 1e-6f);
        EXPECT_FALSE(engine::Physics::Raycast(centre + c.offset, -c.direction, 1.f)) << "heading out";
        EXPECT_FALSE(engine::Physics::Raycast(centre + c.offset, c.along, 1.f)) << "heading along";
        Vec3 deeper = c.offset + c.direction * 0.001f;
        EXPECT_FALSE(engine::Physics::Raycast(centre + deeper, c.direction, 1.f)) << "inside the pebble";
    }
}

// Of hits at the same distance on one body, the body's first collider is the one reported.
TEST(PhysicsContractTest, OfTwoCollidersOfABodyHitAtTheSameDistanceTheFirstIsReported) {
    for (bool wideFirst : {false, true}) {
        SCOPED_TRACE(wideFirst ? "wide box first" : "narrow box first");
        engine::Engine e(StepPerFrame());
        engine::GameObject& slab = e.CreateObject("slab");
        // Two boxes with the same top face y = 0.5.
        Vec3 narrow(1.f), wide(2, 1, 2);
        auto& first = slab.AddComponent<engine::BoxCollider>(Vec3(0.f), wideFirst ? wide : narrow);
        slab.AddComponent<engine::BoxCollider>(Vec3(0.f), wideFirst ? narrow : wide);
        slab.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        e.Tick();
        auto hit = engine::Physics::Raycast(Vec3(0, 5, 0), engine::math::kDown, 10.f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->distance, 4.5f);
        EXPECT_EQ(hit->collider, &first);
    }
}

TEST(PhysicsContractTest, LayerZeroTakesPartInTheLayerMatrix) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    engine::Physics::IgnoreLayerCollision(8, 0);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 0));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 0));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 9));
    engine::Physics::IgnoreLayerCollision(0, 9);  // layer 0 named first
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 32));  // out of range: meets
    // Layer 31 is the last real one, on either side; outside 0..31 nothing changes.
    engine::Physics::IgnoreLayerCollision(3, 31);
    engine::Physics::IgnoreLayerCollision(31, 30);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(31, 3));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(30, 31));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(31, 31));
    engine::LogCapture log;
    engine::Physics::IgnoreLayerCollision(3, 32);
    engine::Physics::IgnoreLayerCollision(-1, 3);
    EXPECT_EQ(log.Count("layers are 0..31"), 2u);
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

// Either side may hear the enter first (the collider registered first does); the exits go to
// exactly the sides that heard it.
TEST(PhysicsContractTest, AColliderRemovedByACallbackHearsNoEnterItCannotLeave) {
    for (bool runnerFirst : {false, true}) {
        SCOPED_TRACE(runnerFirst ? "runner registered first" : "volume registered first");
        engine::Engine e(StepPerFrame());
        engine::GameObject* runner = runnerFirst ? &MakeRunner(e, "runner", Vec3(0, 1, 0)) : nullptr;
        engine::GameObject& volume = MakeBox(e, "volume", Vec3(0, 1, 0), Vec3(4, 2, 4));
        volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto& repeller = volume.AddComponent<Repeller>();
        if (!runner) runner = &MakeRunner(e, "runner", Vec3(0, 1, 0));
        runner->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto& events = runner->AddComponent<EventRecorder>();
        e.RunFrames(5);
        EXPECT_EQ(repeller.enters, 1);
        EXPECT_EQ(repeller.exits, 1);
        EXPECT_EQ(events.enters.size(), runnerFirst ? 1u : 0u);
        EXPECT_EQ(events.enters.size(), events.exits.size()) << "every enter heard is left again";
    }
}

// Takes the other volume out of the simulation when the runner first leaves this one.
class Partner : public engine::Component {
public:
    engine::Collider* other = nullptr;
    int exits = 0;
    void OnTriggerExit(engine::Collider&) override {
        if (++exits == 1 && other) other->SetEnabled(false);
    }
};

TEST(PhysicsContractTest, AnExitAlreadyGivenByARemovalIsNotGivenAgain) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& a = MakeBox(e, "a", Vec3(0, 1, 0), Vec3(4, 2, 4));
    engine::GameObject& b = MakeBox(e, "b", Vec3(0, 1, 0.5f), Vec3(4, 2, 4));
    auto* boxA = a.GetComponent<engine::BoxCollider>();
    auto* boxB = b.GetComponent<engine::BoxCollider>();
    boxA->SetIsTrigger(true);
    boxB->SetIsTrigger(true);
    auto& partnerA = a.AddComponent<Partner>();
    auto& partnerB = b.AddComponent<Partner>();
    partnerA.other = boxB;
    partnerB.other = boxA;
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
    runner.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto& events = runner.AddComponent<EventRecorder>();
    e.RunFrames(3);
    ASSERT_EQ(events.enters.size(), 2u);
    runner.transform().SetPosition(Vec3(0, 1, 50));  // leaves both in one step
    e.RunFrames(3);
    // The first exit removes the other volume, which gives its exit at once; its pending exit of
    // the same step must not follow.
    EXPECT_EQ(partnerA.exits, 1);
    EXPECT_EQ(partnerB.exits, 1);
    std::sort(events.exits.begin(), events.exits.end());
    EXPECT_EQ(events.exits, (std::vector<std::string>{"a", "b"}));
}

TEST(PhysicsContractTest, ScaledRoundShapesTakeTheirSizeFromTheLargestAxisAcross) {
    engine::Engine e(StepPerFrame());
    // A sphere of radius 0.5 on an object scaled 3 along Y: radius 1.5 every way.
    engine::GameObject& sphere = e.CreateObject("sphere");
    sphere.transform().SetLocalScale(Vec3(1, 3, 1));
    sphere.AddComponent<engine::SphereCollider>(Vec3(0.f), 0.5f);
    // An upright capsule of radius 0.5 at x = 10 scaled 3 along Z: 1.5 across in X and Z.
    engine::GameObject& capsule = e.CreateObject("capsule");
    capsule.transform().SetPosition(Vec3(10, 0, 0));
    capsule.transform().SetLocalScale(Vec3(1, 1, 3));
    capsule.AddComponent<engine::CapsuleCollider>(Vec3(0.f), 0.5f, 4.f);
    e.Tick();
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float distance;
    } cases[] = {
        {"sphere from the side", Vec3(-5, 0, 0), Vec3(1, 0, 0), 3.5f},
        {"sphere from above", Vec3(0, 5, 0), Vec3(0, -1, 0), 3.5f},
        {"capsule from the side", Vec3(5, 0, 0), Vec3(1, 0, 0), 3.5f},
        {"capsule from the front", Vec3(10, 0, -5), Vec3(0, 0, 1), 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = engine::Physics::Raycast(c.origin, c.direction, 10.f);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
}

TEST(PhysicsContractTest, MovePositionPlacesADynamicBodyAndKeepsItsVelocity) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& ball = e.CreateObject("ball");
    auto& body = ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>();
    body.SetUseGravity(false);
    body.SetVelocity(Vec3(0, 0, 5));
    e.Tick();
    body.MovePosition(Vec3(3, 0, 0));
    e.Tick();
    EXPECT_NEAR(ball.transform().position().x, 3.f, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 5.f, 1e-4f);
}

TEST(PhysicsContractTest, LayerNamesBuiltInAndAtTheTopLayer) {
    engine::Engine e;
    e.CreateObject("floor").AddComponent<engine::BoxCollider>();  // makes the world
    struct Case {
        const char* name;
        int layer;
    } builtIn[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    for (const Case& c : builtIn) {
        EXPECT_EQ(engine::LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(engine::LayerMask::LayerToName(c.layer), c.name);
    }
    engine::LayerMask::SetLayerName(31, "top");
    EXPECT_EQ(engine::LayerMask::LayerToName(31), "top");
    EXPECT_EQ(engine::LayerMask::NameToLayer("top"), 31);
    EXPECT_EQ(engine::LayerMask::LayerToName(32), "");
    EXPECT_EQ(engine::LayerMask::LayerToName(-1), "");
    // Outside 0..31 a name is refused with an error line and no layer takes it.
    engine::LogCapture log;
    engine::LayerMask::SetLayerName(32, "beyond");
    engine::LayerMask::SetLayerName(-1, "below");
    EXPECT_EQ(log.Count("outside 0..31"), 2u);
    EXPECT_EQ(engine::LayerMask::NameToLayer("beyond"), -1);
    EXPECT_EQ(engine::LayerMask::NameToLayer("below"), -1);
    EXPECT_EQ(engine::LayerMask::LayerToName(31), "top");
    EXPECT_EQ(engine::LayerMask::LayerToName(3), "");
}

TEST(PhysicsContractTest, WithoutAPhysicsWorldNoLayersAreIgnoredNoRayHitsAndGravityIsTheDefault) {
    engine::Engine e;  // no collider or body: no world
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(1, 2));
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0.f), engine::math::kDown));
    EXPECT_EQ(engine::Physics::gravity(), Vec3(0.f, -9.81f, 0.f)) << "the default a new world gets";
}

TEST(PhysicsContractTest, ResizingASphereChangesWhatRaysHit) {
    engine::Engine e(StepPerFrame());
    auto& sphere = e.CreateObject("sphere").AddComponent<engine::SphereCollider>(Vec3(0.f), 0.5f);
    e.Tick();
    sphere.SetRadius(1.f);
    auto hit = engine::Physics::Raycast(Vec3(0, 5, 0), engine::math::kDown, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.f, 1e-4f);
    EXPECT_EQ(sphere.radius(), 1.f);
}

// Solid against solid needs a dynamic side: a kinematic body passing through static geometry
// raises no contact on either.
TEST(PhysicsContractTest, AKinematicBodyMeetsStaticGeometryWithoutContacts) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& wall = MakeBox(e, "wall", Vec3(0, 1, 5), Vec3(4, 2, 1));
    auto& wallEvents = wall.AddComponent<EventRecorder>();
    engine::GameObject& mover = MakeRunner(e, "mover", Vec3(0, 1, 0));
    auto& body = *mover.GetComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    auto& moverEvents = mover.AddComponent<EventRecorder>();
    for (int k = 1; k <= 50; ++k) {
        body.MovePosition(Vec3(0, 1, 0.2f * static_cast<float>(k)));
        e.Tick();
    }
    EXPECT_GT(mover.transform().position().z, 9.f) << "nothing stops a kinematic body";
    EXPECT_TRUE(moverEvents.contacts.empty());
    EXPECT_TRUE(wallEvents.contacts.empty());
}

// A destroyed collider leaves no ignored pair behind: the body it ignored meets a new collider.
TEST(PhysicsContractTest, ADestroyedColliderTakesItsIgnoredPairsWithIt) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 3, 0));
    auto& runnerCapsule = *runner.GetComponent<engine::CapsuleCollider>();
    engine::GameObject& old = MakeBox(e, "old", Vec3(50, 0, 0), Vec3(1.f));
    engine::Physics::IgnoreCollision(runnerCapsule, *old.GetComponent<engine::BoxCollider>());
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(e);
    // Another ignored pair of the runner's keeps its count above zero.
    engine::GameObject& far = MakeBox(e, "far", Vec3(-50, 0, 0), Vec3(1.f));
    engine::Physics::IgnoreCollision(runnerCapsule, *far.GetComponent<engine::BoxCollider>());
    e.Destroy(*old.GetComponent<engine::BoxCollider>());
    e.Tick();
    // New colliders until one takes the freed address (or none does, which proves nothing).
    std::vector<engine::Collider*> fresh;
    for (int k = 0; k < 8; ++k) {
        fresh.push_back(&e.CreateObject("new").AddComponent<engine::BoxCollider>());
        EXPECT_FALSE(world.IsIgnoringCollision(runnerCapsule, *fresh.back()));
    }
    EXPECT_TRUE(world.IsIgnoringCollision(runnerCapsule, *far.GetComponent<engine::BoxCollider>()));
}

// Without its body (the Rigidbody disabled) the object's collider stays as static geometry.
TEST(PhysicsContractTest, ADisabledBodyLeavesItsColliderAsStaticGeometry) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& crate = MakeBox(e, "crate", Vec3(0, 5, 0), Vec3(1.f));
    auto& body = crate.AddComponent<engine::Rigidbody>();
    e.Tick();
    body.SetEnabled(false);
    float y = crate.transform().position().y;
    e.RunFrames(25);
    EXPECT_EQ(crate.transform().position().y, y) << "no longer falls";
    auto hit = engine::Physics::Raycast(Vec3(0, 10, 0), engine::math::kDown, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "crate");
    EXPECT_EQ(hit->collider->attachedRigidbody(), nullptr);
}

// Takes the other side's collider out of the simulation when a contact begins.
class Shutter : public engine::Component {
public:
    int contacts = 0;
    void OnCollisionEnter(const engine::Collision& c) override {
        ++contacts;
        if (c.collider) c.collider->SetEnabled(false);
    }
};

// Whichever side hears the contact first disables the other's collider, which then hears nothing.
TEST(PhysicsContractTest, AContactEnterIsNotGivenToAColliderTheFirstSideDisabled) {
    engine::Engine e(StepPerFrame());
    auto& floor = MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10)).AddComponent<Shutter>();
    auto& runner = MakeRunner(e, "runner", Vec3(0, 1.2f, 0)).AddComponent<Shutter>();
    e.RunFrames(50);
    EXPECT_EQ(floor.contacts + runner.contacts, 1);
}

// A resting body placed by MovePosition gets there, also when a query (SyncTransforms) between the
// call and the step rebuilds a trigger the body carries.
TEST(PhysicsContractTest, AMovedRestingBodyGetsThereThoughAQueryRebuildsItsTrigger) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& carrier = MakeRunner(e, "carrier", Vec3(0, 5, 0));
    auto& body = *carrier.GetComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    auto& sphere = carrier.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    e.Tick();
    body.MovePosition(Vec3(3, 5, 0));
    sphere.SetRadius(0.8f);  // the trigger is rebuilt at the next query
    engine::Physics::SyncTransforms();
    e.Tick();
    EXPECT_EQ(carrier.transform().position(), Vec3(3, 5, 0));
}

}  // namespace

namespace {

// A body teleported by its transform gets there at the next step, also when a ray cast before
// the step rebuilds a trigger the body carries (the ray places the trigger, not the body).
TEST(PhysicsContractTest, ATeleportedBodyGetsThereThoughARayRebuildsItsTrigger) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& carrier = MakeRunner(e, "carrier", Vec3(0, 5, 0));
    carrier.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto& sensor = carrier.AddComponent<engine::SphereCollider>();
    sensor.SetIsTrigger(true);
    e.Tick();
    carrier.transform().SetPosition(Vec3(3, 5, 0));
    sensor.SetRadius(0.8f);
    engine::Physics::Raycast(Vec3(0, 10, 0), engine::math::kDown, 1.f);
    e.Tick();
    EXPECT_EQ(carrier.transform().position(), Vec3(3, 5, 0));
    auto hit = engine::Physics::Raycast(Vec3(3, 10, 0), engine::math::kDown, 10.f);
    ASSERT_TRUE(hit) << "the body is where its transform is";
    EXPECT_NEAR(hit->distance, 4.f, 1e-4f);
}

// A pair may be taken back while one of its colliders is out of the simulation; once back, the
// two meet again.
TEST(PhysicsContractTest, APairTakenBackWhileAColliderIsDisabledMeetsAgain) {
    engine::Engine e(StepPerFrame());
    auto& floor =
        *MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10)).GetComponent<engine::BoxCollider>();
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 3, 0));
    auto& capsule = *runner.GetComponent<engine::CapsuleCollider>();
    engine::Physics::IgnoreCollision(capsule, floor);
    capsule.SetEnabled(false);
    engine::Physics::IgnoreCollision(capsule, floor, false);
    floor.SetEnabled(false);
    engine::Physics::IgnoreCollision(floor, capsule);
    engine::Physics::IgnoreCollision(floor, capsule, false);
    capsule.SetEnabled(true);
    floor.SetEnabled(true);
    e.RunFrames(60);
    EXPECT_NEAR(runner.transform().position().y, 1.f, 0.02f) << "landed on the floor";
}

}  // namespace

namespace {

// A level builds its geometry at once (here 100 tiles in a row, the way a course is laid out):
// every tile takes part, wherever it stands in the order it was added.
TEST(PhysicsContractTest, EveryColliderOfALevelBuiltAtOnceIsThere) {
    engine::Engine e(StepPerFrame());
    constexpr int kTiles = 100;
    for (int i = 0; i < kTiles; ++i)
        MakeBox(e, "tile " + std::to_string(i), Vec3(0, -0.5f, 2.f * static_cast<float>(i)), Vec3(1.f));
    e.Tick();
    for (int i = 0; i < kTiles; ++i) {
        auto hit =
            engine::Physics::Raycast(Vec3(0, 1, 2.f * static_cast<float>(i)), engine::math::kDown, 2.f);
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->collider->gameObject().name, "tile " + std::to_string(i));
        EXPECT_EQ(hit->distance, 1.f);
    }
}

}  // namespace

namespace {

// A body's bounding box holds all its colliders: a ray leaving one of them from its face, still
// inside the body's box, or running along that face, hits nothing.
TEST(PhysicsContractTest, ARayLeavingAColliderOfABodyFromItsFaceHitsNothing) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& pillar = e.CreateObject("pillar");
    pillar.AddComponent<engine::BoxCollider>(Vec3(0, 0.5f, 0), Vec3(2, 1, 2));     // base, top y = 1
    pillar.AddComponent<engine::BoxCollider>(Vec3(0, 2, 0), Vec3(0.2f, 2, 0.2f));  // post up to y = 3
    pillar.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    e.Tick();
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0.5f, 1, 0.5f), engine::math::kUp, 5.f));
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0.5f, 1, 0.5f), Vec3(0, 0, -1), 5.f));
    auto down = engine::Physics::Raycast(Vec3(0.5f, 1, 0.5f), engine::math::kDown, 5.f);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->distance, 0.f);
    // From outside, running exactly in the plane of the base's top, a ray meets the base's edge.
    auto grazing = engine::Physics::Raycast(Vec3(-5, 1, 0.5f), Vec3(1, 0, 0), 10.f);
    ASSERT_TRUE(grazing);
    EXPECT_EQ(grazing->distance, 4.f);
    EXPECT_EQ(grazing->normal, Vec3(-1, 0, 0));
}

// A dimension of 0 (or below) is logged and made 1 mm, so the collider still takes part.
TEST(PhysicsContractTest, AFlatColliderIsOneMillimetreThick) {
    engine::LogCapture log;
    engine::Engine e(StepPerFrame());
    MakeBox(e, "sheet", Vec3(0.f), Vec3(2, 0, 2));
    e.Tick();
    auto hit = engine::Physics::Raycast(Vec3(0, 1, 0), engine::math::kDown, 2.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 0.9995f, 1e-5f);
    EXPECT_TRUE(log.Contains("using 0.001"));
    // From its middle plane (within the skin of both faces) a ray down starts on the top face.
    auto inside = engine::Physics::Raycast(Vec3(0.f), engine::math::kDown, 2.f);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->distance, 0.f);
    EXPECT_EQ(inside->normal, engine::math::kUp);
}

// A collider resized or moved while disabled comes back with its new shape.
TEST(PhysicsContractTest, AShapeChangedWhileDisabledIsUsedWhenEnabled) {
    engine::Engine e(StepPerFrame());
    auto& ball = e.CreateObject("ball").AddComponent<engine::SphereCollider>(Vec3(0.f), 0.5f);
    e.Tick();
    ball.SetEnabled(false);
    ball.SetRadius(1.f);
    ball.SetCenter(Vec3(0, 1, 0));
    ball.SetEnabled(true);
    auto hit = engine::Physics::Raycast(Vec3(0, 5, 0), engine::math::kDown, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.f, 1e-5f);
}

// Gravity with any component that is not finite is refused whole.
TEST(PhysicsContractTest, GravityThatIsNotFiniteIsRefused) {
    engine::LogCapture log;
    engine::Engine e(StepPerFrame());
    e.CreateObject("floor").AddComponent<engine::BoxCollider>();  // makes the world
    engine::Physics::SetGravity(Vec3(0, -5, 0));
    for (Vec3 g : {Vec3(NAN, -1, 0), Vec3(0, INFINITY, 0), Vec3(0, -1, NAN)}) engine::Physics::SetGravity(g);
    EXPECT_EQ(engine::Physics::gravity(), Vec3(0, -5, 0));
    EXPECT_EQ(log.Count("is not finite"), 3u);
}

}  // namespace

namespace {

// An object scaled to nothing (a pop-in animation's first frame) keeps a 1 mm collider.
TEST(PhysicsContractTest, AColliderScaledToNothingIsOneMillimetreWide) {
    engine::LogCapture log;
    engine::Engine e(StepPerFrame());
    engine::GameObject& coin = MakeBox(e, "coin", Vec3(0.f), Vec3(1.f));
    coin.transform().SetLocalScale(Vec3(0.f));
    e.Tick();
    auto hit = engine::Physics::Raycast(Vec3(0, 1, 0), engine::math::kDown, 2.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 0.9995f, 1e-5f);
    EXPECT_TRUE(log.Contains("using 0.001"));
}

// A body's trigger never senses a solid collider on the body's own child (a model part).
TEST(PhysicsContractTest, ABodysTriggerDoesNotSenseAColliderOnItsChild) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
    runner.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    runner.AddComponent<engine::SphereCollider>(Vec3(0.f), 1.5f).SetIsTrigger(true);
    auto& events = runner.AddComponent<EventRecorder>();
    engine::GameObject& part = e.CreateObject("part", &runner.transform());
    part.transform().SetLocalPosition(Vec3(1, 0, 0));
    part.AddComponent<engine::BoxCollider>(Vec3(0.f), Vec3(0.5f));
    e.RunFrames(3);
    EXPECT_TRUE(events.enters.empty());
    EXPECT_EQ(runner.transform().position(), Vec3(0, 1, 0));
}

}  // namespace
