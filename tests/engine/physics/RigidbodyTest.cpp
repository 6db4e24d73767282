/*
 * Drives rigid bodies through the public component calls and checks their motion against simple
 * mechanics. Most tests build a small scene, act on a body, step the engine and read back the
 * transform or the velocity; each Tick is one step of 0.02 s, which the expected numbers rely on.
 * Some calls show at once, such as SetVelocity, impulses and transform moves as the body reads
 * them. Others, such as continuous forces, MovePosition and MoveRotation, are carried out by the
 * next step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::ForceMode;
using engine::RigidbodyConstraints;
using engine::Vec3;
using namespace physics_test;

// The capsule's middle rests 1 m above the ground, which puts the foot, 1 m below it, on the
// ground's top face. The ray thus starts at the surface, give or take the contact's small error,
// and also at the bottom of the runner's own capsule. It must still report the ground.
TEST(RigidbodyTest, CapsuleDroppedOnBoxRestsOnTopAndItsFootRayHits) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 3, 0));
    engine::GameObject& foot = e.CreateObject("foot", &runner.transform());
    foot.transform().SetLocalPosition(Vec3(0, -1, 0));

    // The 2 m fall takes about 32 steps; the rest is time to settle.
    e.RunFrames(150);

    EXPECT_NEAR(runner.transform().position().y, 1.f, 0.02f);
    auto hit = engine::Physics::Raycast(foot.transform().position(), engine::math::kDown, 0.35f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "ground");
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-5f);
}

TEST(RigidbodyTest, CapsuleWithCentreOffsetRestsWithItsObjectOriginAtTheFeet) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    engine::GameObject& runner = e.CreateObject("runner");
    runner.transform().SetPosition(Vec3(0, 2, 0));
    // The centre offset of 0.9 is half the height of 1.8, so the capsule's lowest point is the
    // object's origin and the origin rests at y = 0.
    runner.AddComponent<engine::CapsuleCollider>(Vec3(0, 0.9f, 0), 0.4f, 1.8f);
    runner.AddComponent<engine::Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    e.RunFrames(150);
    EXPECT_NEAR(runner.transform().position().y, 0.f, 0.02f);
}

TEST(RigidbodyTest, TransformMovesReachTheBodyInTheSameStep) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "wall", Vec3(0, 1, 5.5f), Vec3(4, 2, 1));  // near face at z = 5
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
    auto& body = *runner.GetComponent<engine::Rigidbody>();
    // Without gravity nothing but the moves below changes the runner's pose.
    body.SetUseGravity(false);
    e.Tick();

    runner.transform().Translate(Vec3(0, 0, 2), engine::Space::World);
    EXPECT_FLOAT_EQ(body.position().z, 2.f);  // the body reads the new pose at once
    e.Tick();
    EXPECT_FLOAT_EQ(runner.transform().position().z, 2.f);
    // Rays after the step find the body where it was moved to.
    auto hit = engine::Physics::Raycast(Vec3(-5, 1, 2), engine::math::kRight, 10.f, engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "runner");
    // The ray starts at x = -5 and meets the capsule's side at x = -0.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);

    // Moved into the wall: the same step pushes it back out toward z < 4.5.
    runner.transform().SetPosition(Vec3(0, 1, 4.8f));
    e.Tick();
    EXPECT_LT(runner.transform().position().z, 4.8f);
}

TEST(RigidbodyTest, KinematicBodiesHoldStillAndSwitchBackToFalling) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 10, 0));
    auto& body = *runner.GetComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    e.RunFrames(50);
    EXPECT_EQ(runner.transform().position().y, 10.f);

    // Moved by game code while kinematic: no velocity survives the switch (a lifted body must
    // not fly off).
    runner.transform().SetPosition(Vec3(0, 20, 0));
    // This step carries a kinematic jump of 10 m. Taken as motion over 0.02 s it would be 500 m/s,
    // which the switch back to dynamic must not hand on to the body.
    e.Tick();
    body.SetIsKinematic(false);
    EXPECT_EQ(body.velocity(), Vec3(0.f));
    e.Tick();
    // One step of gravity, 9.81 × 0.02 = 0.1962 m/s, shows that the body starts from rest.
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_LT(runner.transform().position().y, 20.f);
    e.RunFrames(49);
    // Together with the step above these are 50 steps. The tight tolerance also rules out
    // noticeable damping.
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);  // one second of free fall

    body.SetIsKinematic(true);
    EXPECT_EQ(body.velocity(), Vec3(0.f));
    float y = runner.transform().position().y;
    e.RunFrames(10);
    EXPECT_EQ(runner.transform().position().y, y);
}

TEST(RigidbodyTest, KinematicMovePositionPushesDynamicBodies) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& pusher = MakeRunner(e, "pusher", Vec3(0, 1, 0));
    auto& pushBody = *pusher.GetComponent<engine::Rigidbody>();
    pushBody.SetIsKinematic(true);
    // Both capsules have radius 0.5, so centres 1.05 m apart leave a gap of 0.05 m.
    engine::GameObject& crate = MakeRunner(e, "crate", Vec3(0, 1, 1.05f));
    crate.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    e.Tick();
    for (int i = 1; i <= 20; ++i) {
        // Twenty moves of 0.05 m, or 2.5 m/s, bring the pusher to z = 1.
        pushBody.MovePosition(Vec3(0, 1, 0.05f * static_cast<float>(i)));
        e.Tick();
    }
    // The pusher arrives exactly where it was sent, since a dynamic body cannot hold a kinematic
    // one back. The crate has to stay about 1 m ahead; 1.9 allows for a little overlap.
    EXPECT_NEAR(pusher.transform().position().z, 1.f, 1e-6f);
    EXPECT_GT(crate.transform().position().z, 1.9f);
}

TEST(RigidbodyTest, FrozenAxesKeepTheirValueAndHaveNoVelocity) {
    engine::Engine e(StepPerFrame());
    MakeBox(e, "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0.25f, 3.3f, -0.7f));
    auto& body = *runner.GetComponent<engine::Rigidbody>();
    // Gravity stays on, so the frozen position has to withstand gravity, a set velocity and an
    // impulse together. The start values are uneven numbers, and the exact comparison would show
    // any rounding on the way through the simulation.
    body.SetConstraints(RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotation);
    body.SetVelocity(Vec3(1, 2, 3));
    body.AddForce(Vec3(0, 50, 0), ForceMode::Impulse);
    e.RunFrames(100);
    EXPECT_EQ(runner.transform().position(), Vec3(0.25f, 3.3f, -0.7f));
    EXPECT_EQ(body.velocity(), Vec3(0.f));

    // Only Y frozen: sideways motion goes on, the height stays and its velocity is 0.
    body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body.SetVelocity(Vec3(1, 5, 0));
    e.RunFrames(10);
    EXPECT_EQ(runner.transform().position().y, 3.3f);
    EXPECT_EQ(body.velocity().y, 0.f);
    // Ten steps of 0.02 s at 1 m/s add 0.2 m. The runner hangs in the air at this height, so no
    // ground friction slows it.
    EXPECT_NEAR(runner.transform().position().x, 0.25f + 0.2f, 1e-4f);

    // Released: it falls to the ground.
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    e.RunFrames(100);
    EXPECT_NEAR(runner.transform().position().y, 1.f, 0.02f);
}

// The four force modes differ in two ways: whether mass divides the effect, and whether it comes
// at once or over the next step. Impulse and Force divide by mass; Impulse and VelocityChange act
// at once.
TEST(RigidbodyTest, ImpulseScalesWithInverseMassAndAccelerationDoesNot) {
    engine::Engine e(StepPerFrame());
    const float dt = e.fixedDeltaTime;
    for (float mass : {0.5f, 1.f, 4.f}) {
        SCOPED_TRACE(mass);
        engine::GameObject& o = MakeRunner(e, "body", Vec3(10 * mass, 0, 0));
        auto& body = *o.GetComponent<engine::Rigidbody>();
        body.SetMass(mass);
        body.SetUseGravity(false);

        body.AddForce(Vec3(0, 0, 1), ForceMode::Impulse);
        // A push of 1 gives 2 m/s at mass 0.5 and 0.25 m/s at mass 4.
        EXPECT_NEAR(body.velocity().z, 1.f / mass, 1e-6f);  // at once
        body.AddForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
        // VelocityChange adds its full 1 m/s to what the impulse left, whatever the mass.
        EXPECT_NEAR(body.velocity().z, 1.f / mass + 1.f, 1e-6f);

        body.SetVelocity(Vec3(0.f));
        body.AddForce(Vec3(0, 0, 3), ForceMode::Acceleration);
        EXPECT_EQ(body.velocity(), Vec3(0.f));  // over the next step
        e.Tick();
        // 3 m/s² over 0.02 s gives 0.06 m/s for each of the three masses.
        EXPECT_NEAR(body.velocity().z, 3.f * dt, 1e-6f);

        body.SetVelocity(Vec3(0.f));
        body.AddForce(Vec3(0, 0, 3), ForceMode::Force);
        e.Tick();
        // Here mass counts: 0.12 m/s at mass 0.5, but 0.015 m/s at mass 4.
        EXPECT_NEAR(body.velocity().z, 3.f * dt / mass, 1e-6f);
        e.Tick();  // forces last one step only
        EXPECT_NEAR(body.velocity().z, 3.f * dt / mass, 1e-6f);
        e.Destroy(o);
    }
}

// A rejected value must leave the old state untouched and log one message for each bad call. The
// capture is created before the engine, so it is in place for everything the engine logs.
TEST(RigidbodyTest, BadValuesAreLoggedAndIgnored) {
    engine::LogCapture log;
    engine::Engine e(StepPerFrame());
    engine::GameObject& o = MakeRunner(e, "runner", Vec3(0, 1, 0));
    auto& body = *o.GetComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(-1.f);
    body.SetMass(0.f);
    body.SetMass(std::nanf(""));
    body.SetVelocity(Vec3(std::nanf(""), 0, 0));
    body.AddForce(Vec3(INFINITY, 0, 0), ForceMode::Impulse);
    // A quaternion of length zero describes no rotation and cannot be normalized, so it is refused
    // just like one with a NaN in it.
    body.MoveRotation(engine::Quat(0, 0, 0, 0));
    body.MoveRotation(engine::Quat(std::nanf(""), 0, 0, 1));
    e.RunFrames(3);
    EXPECT_EQ(o.transform().rotation(), engine::math::kIdentity);
    EXPECT_EQ(log.Count("invalid rotation"), 2u);
    // The body still has the mass of 1 it began with.
    EXPECT_EQ(body.mass(), 1.f);
    EXPECT_EQ(o.transform().position(), Vec3(0, 1, 0));
    EXPECT_EQ(log.Count("mass"), 3u);
    EXPECT_EQ(log.Count("not finite"), 2u);

    // A broken pose from game code leaves the body where it was.
    o.transform().SetPosition(Vec3(0, std::nanf(""), 0));
    e.Tick();
    // The step writes the body's last good pose back over the NaN in the transform.
    EXPECT_EQ(o.transform().position(), Vec3(0, 1, 0));
    EXPECT_EQ(log.Count("non-finite pose"), 1u);
}

// The same scene run twice must give the same bits: eight runners jumping along boxes of varied
// height, bumping into each other.
std::vector<Vec3> RunCourse() {
    engine::Engine e(StepPerFrame());
    for (int i = 0; i < 40; ++i)
        MakeBox(e, "tile", Vec3(0, -0.5f + 0.1f * static_cast<float>(i % 4), 4.f * static_cast<float>(i)),
                Vec3(8, 1, 4), engine::math::Euler(0, static_cast<float>(i % 3) * 2.f, 0));
    std::vector<engine::GameObject*> runners;
    // The runners start 1 m apart with a radius of 0.5, so neighbours just touch. Sideways speeds
    // of -1, 0 and 1 m/s then drive some of them into each other.
    for (int i = 0; i < 8; ++i) {
        engine::GameObject& r = MakeRunner(e, "runner", Vec3(-3.5f + static_cast<float>(i), 1.5f, 0));
        r.GetComponent<engine::Rigidbody>()->SetVelocity(
            Vec3(static_cast<float>(i % 3) - 1.f, 0, 4.f + 0.3f * static_cast<float>(i)));
        runners.push_back(&r);
    }
    // 1000 steps are 20 s, with a jump impulse at step 0 and at every 50th step after it. The long
    // run gives a tiny difference time to grow until it shows.
    for (int step = 0; step < 1000; ++step) {
        if (step % 50 == 0)
            for (engine::GameObject* r : runners)
                r->GetComponent<engine::Rigidbody>()->AddForce(Vec3(0, 4, 1), ForceMode::Impulse);
        e.Tick();
    }
    std::vector<Vec3> out;
    // Positions are copied out because the runners are destroyed with the engine when the function
    // returns.
    for (engine::GameObject* r : runners) out.push_back(r->transform().position());
    return out;
}

TEST(RigidbodyTest, SameInputsGiveBitIdenticalRuns) {
    std::vector<Vec3> first = RunCourse();
    std::vector<Vec3> second = RunCourse();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, since == on floats treats 0 and -0 as equal and would let that difference
    // pass.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
    // Two runs in which nothing moved would match as well, so this makes sure that the course was
    // really run.
    EXPECT_GT(first[0].z, 20.f);  // they did run
}

}  // namespace

namespace {

// A ball slid along the floor without spin: friction turns it until it rolls, and a solid ball
// keeps 5/7 of its speed when it does (its inertia is 2/5 m r²).
TEST(RigidbodyTest, ASlidingBallStartsToRollAtFiveSeventhsOfItsSpeed) {
    // The final speed does not depend on mass, as long as the inertia grows along with it. A ball
    // of mass 3 that kept the inertia of mass 1 would end at another speed.
    for (float mass : {1.f, 3.f}) {
        SCOPED_TRACE(mass);
        engine::Engine e(StepPerFrame());
        MakeBox(e, "floor", Vec3(0, -0.5f, 50), Vec3(10, 1, 200));
        engine::GameObject& ball = e.CreateObject("ball");
        ball.transform().SetPosition(Vec3(0, 0.5f, 0));
        ball.AddComponent<engine::SphereCollider>(Vec3(0.f), 0.5f);
        auto& body = ball.AddComponent<engine::Rigidbody>();
        body.SetMass(mass);
        e.Tick();
        body.SetVelocity(Vec3(0, 0, 7));
        // In these 2 s the ball covers at most 14 m, far from the floor's end at z = 150.
        e.RunFrames(100);
        float speed = body.velocity().z;
        EXPECT_NEAR(speed, 5.f, 0.1f);
        // A rolling ball's surface speed equals its travel speed: about 10 rad/s × 0.5 m = 5 m/s.
        // Travel toward +z goes with a positive spin about x.
        EXPECT_NEAR(body.angularVelocity().x * 0.5f, speed, 0.05f) << "rolling, not sliding";
    }
}

}  // namespace

namespace {

// A mass set while the body is out of the simulation is kept and used when it comes back.
TEST(RigidbodyTest, AMassSetWhileDisabledTakesEffectWhenTheBodyReturns) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& o = MakeRunner(e, "body", Vec3(0.f));
    auto& body = *o.GetComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetEnabled(false);
    body.SetMass(4.f);
    body.SetEnabled(true);
    body.AddForce(Vec3(0, 0, 2), ForceMode::Impulse);
    // 2 / 4 = 0.5 m/s. With the starting mass of 1 the result would be 2. No step runs between the
    // calls, so the new mass must be in use as soon as the body is enabled.
    EXPECT_NEAR(body.velocity().z, 0.5f, 1e-6f);
}

}  // namespace

namespace {

// Each frozen axis alone: that axis keeps its value (and its velocity is 0), the others move.
TEST(RigidbodyTest, EachFrozenAxisAloneStaysAndTheOthersMove) {
    using C = RigidbodyConstraints;
    // The axis is the index into a Vec3, and rotation tells whether the flag freezes spin or
    // position.
    struct Case {
        const char* name;
        C flag;
        int axis;
        bool rotation;
    } cases[] = {
        {"position x", C::FreezePositionX, 0, false}, {"position y", C::FreezePositionY, 1, false},
        {"position z", C::FreezePositionZ, 2, false}, {"rotation x", C::FreezeRotationX, 0, true},
        {"rotation y", C::FreezeRotationY, 1, true},  {"rotation z", C::FreezeRotationZ, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e(StepPerFrame());
        engine::GameObject& o = e.CreateObject("ball");
        // A sphere has the same inertia about every axis, so spin about one does not leak into the
        // others and each can be judged alone.
        o.AddComponent<engine::SphereCollider>();
        auto& body = o.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetConstraints(c.flag);
        body.SetVelocity(Vec3(1, 2, 3));
        body.SetAngularVelocity(Vec3(1, 2, 3));
        e.RunFrames(10);
        Vec3 position = o.transform().position();
        Vec3 velocity = body.velocity(), spin = body.angularVelocity();
        for (int i = 0; i < 3; ++i) {
            bool frozen = i == c.axis;
            // Comparing two truth values checks both directions: the frozen axis must still be
            // exactly 0, where the ball started, and a free axis must have left it.
            EXPECT_EQ(position[i] == 0.f, frozen && !c.rotation) << "position axis " << i;
            EXPECT_EQ(velocity[i] == 0.f, frozen && !c.rotation) << "velocity axis " << i;
            // Spin gets a small tolerance in place of an exact 0.
            EXPECT_EQ(std::fabs(spin[i]) < 1e-5f, frozen && c.rotation) << "spin axis " << i;
        }
    }
}

// MoveRotation turns a kinematic body and places a dynamic one at the rotation by the next step.
TEST(RigidbodyTest, MoveRotationTurnsTheBodyByTheNextStep) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        engine::Engine e(StepPerFrame());
        engine::GameObject& o = MakeRunner(e, "runner", Vec3(0, 5, 0));
        // MakeRunner freezes rotation. That stops contacts from turning the body, yet MoveRotation
        // has to turn it all the same.
        auto& body = *o.GetComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetIsKinematic(kinematic);
        e.Tick();
        engine::Quat turned = engine::math::Euler(0, 90, 0);
        body.MoveRotation(turned);
        e.Tick();
        EXPECT_LT(engine::math::Angle(o.transform().rotation(), turned), 0.01f);
        // Turning happens about the object's origin and may not shift it.
        EXPECT_EQ(o.transform().position(), Vec3(0, 5, 0));
    }
}

// A body placed once by MovePosition goes on from there under its own velocity; switching a body
// to kinematic or back moves it nowhere.
TEST(RigidbodyTest, MovesAreOneOffAndSwitchingKinematicMovesNothing) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& o = MakeRunner(e, "runner", Vec3(5, 5, 0));
    auto& body = *o.GetComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    e.Tick();
    body.SetIsKinematic(true);
    e.Tick();
    // The body stands away from the world origin, so a switch that reset its pose would be
    // noticed.
    EXPECT_EQ(o.transform().position(), Vec3(5, 5, 0));
    body.SetIsKinematic(false);
    e.Tick();
    EXPECT_EQ(o.transform().position(), Vec3(5, 5, 0));

    body.MovePosition(Vec3(5, 5, 2));
    body.SetVelocity(Vec3(0, 0, 1));
    e.Tick();  // placed at 2, then a step at 1 m/s
    EXPECT_NEAR(o.transform().position().z, 2.02f, 1e-5f);
    e.RunFrames(10);
    // Ten more steps at 1 m/s add 0.2 m. If the move were applied again at every step, the body
    // would be stuck at 2.02.
    EXPECT_NEAR(o.transform().position().z, 2.22f, 1e-4f);
}

// The body's pose is the transform's as soon as game code moves it, and the simulation's after a step.
TEST(RigidbodyTest, TheBodysPoseFollowsATransformMoveAtOnce) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& o = MakeRunner(e, "runner", Vec3(0, 5, 0));
    auto& body = *o.GetComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    e.Tick();
    o.transform().SetPositionAndRotation(Vec3(2, 5, 0), engine::math::Euler(0, 90, 0));
    // No step has run since the move, so the body must be reading the transform's pose and not its
    // last simulated one.
    EXPECT_EQ(body.position(), Vec3(2, 5, 0));
    EXPECT_LT(engine::math::Angle(body.rotation(), engine::math::Euler(0, 90, 0)), 0.01f);
    body.SetVelocity(Vec3(1, 0, 0));
    e.Tick();
    // The step starts from the moved pose: 2 + 1 m/s × 0.02 s.
    EXPECT_NEAR(body.position().x, 2.02f, 1e-5f);
    // After the step both sides hold the same pose to the bit, with no rounding between them.
    EXPECT_EQ(body.position(), o.transform().position());
}

}  // namespace
