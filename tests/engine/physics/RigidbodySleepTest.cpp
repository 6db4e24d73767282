/*
 * Checks when a body falls asleep, what wakes it, and that sleep changes nothing else a game can
 * observe. Most tests start from Crate, which drops a small box on a floor, and call StepsToSleep
 * to bring it to rest before acting on it. A threshold of 0 keeps a body awake, while a positive
 * one lets it sleep once it has been slow for long enough. Kinematic bodies follow the same rule
 * and are tested on their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using namespace physics_test;

// A crate dropped on a floor, given a sleep threshold, with 50 steps a second.
struct Crate {
    // Members are initialised in the order they are declared, and each one below uses an earlier
    // one. The engine must stay first and the body after its crate.
    engine::Engine e{StepPerFrame()};
    engine::GameObject& floor = MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    // Half the crate's height is 0.25, so it falls 0.75 m and comes to rest with its centre at y =
    // 0.25.
    engine::GameObject& crate = MakeBox(e, "crate", Vec3(0, 1, 0), Vec3(0.5f, 0.5f, 0.5f));
    engine::Rigidbody& body = crate.AddComponent<engine::Rigidbody>();

    explicit Crate(float threshold) { body.SetSleepThreshold(threshold); }
    // Steps until the crate sleeps; the step count, or -1 if it did not within `limit`.
    int StepsToSleep(int limit = 500) {
        // Counting from 1 makes the result the number of steps run, so a success is always above
        // 0.
        for (int i = 1; i <= limit; ++i) {
            e.Tick();
            if (body.IsSleeping()) return i;
        }
        return -1;
    }
};

TEST(RigidbodySleepTest, ARestingBodySleepsOnlyWithAThreshold) {
    Crate awake(0.f);
    EXPECT_EQ(awake.StepsToSleep(), -1) << "the default keeps a body awake";
    Crate loose(0.005f);
    int steps = loose.StepsToSleep();
    // It lands after about 0.4 s (20 steps) and has to rest 0.2 s (10 steps) more before it sleeps.
    EXPECT_GT(steps, 30);
    // The upper limit leaves about 30 steps for the crate to settle after landing.
    EXPECT_LT(steps, 60);
    EXPECT_NEAR(loose.crate.transform().position().y, 0.25f, 0.02f);
    // Asleep it stays where it lies.
    Vec3 at = loose.crate.transform().position();
    loose.e.RunFrames(100);
    EXPECT_TRUE(loose.body.IsSleeping());
    // An exact comparison: 100 more steps may not shift a sleeper by even a rounding error.
    EXPECT_EQ(loose.crate.transform().position(), at);
}

// Near the top of its flight a body is slow but not at rest. The 0.13 s it spends below the limit
// is shorter than the 0.2 s of rest that sleep requires, so it has to stay awake until it lies on
// the floor.
TEST(RigidbodySleepTest, ABodyNeverSleepsAtTheTopOfItsFlight) {
    // Thrown up with the glass's threshold (below 0.63 m/s for 0.13 s around the top).
    Crate thrown(0.2f);
    thrown.crate.transform().SetPosition(Vec3(0, 3, 0));
    thrown.body.SetVelocity(Vec3(0, 4, 0));
    // The flight takes about 1.3 s, or 63 steps: 0.41 s up to y = 3.8 and 0.85 s down. That leaves
    // more than 80 steps for landing and falling asleep.
    for (int i = 0; i < 150; ++i) {
        thrown.e.Tick();
        if (thrown.body.IsSleeping()) {
            EXPECT_LT(thrown.crate.transform().position().y, 0.3f) << "asleep in the air after " << i;
            return;
        }
    }
    ADD_FAILURE() << "it never slept on the floor";
}

// Every case gets a fresh crate that is already asleep, acts on it once, and looks for the effect
// three steps later. With the floor gone, for instance, three steps of free fall take the crate
// from y = 0.25 to about 0.226, below the 0.24 asked for.
TEST(RigidbodySleepTest, WhatGameCodeDoesToASleepingBodyWakesIt) {
    struct Case {
        const char* what;
        std::function<void(Crate&)> act;
        std::function<bool(Crate&)> moved;  // what the step after shows
    } cases[] = {
        {"a velocity", [](Crate& c) { c.body.SetVelocity(Vec3(2, 0, 0)); },
         [](Crate& c) { return c.crate.transform().position().x > 0.01f; }},
        {"a force", [](Crate& c) { c.body.AddForce(Vec3(0, 5, 0), engine::ForceMode::VelocityChange); },
         [](Crate& c) { return c.crate.transform().position().y > 0.3f; }},
        {"a move of its transform", [](Crate& c) { c.crate.transform().SetPosition(Vec3(0, 2, 0)); },
         [](Crate& c) { return c.crate.transform().position().y < 2.f; }},  // falling again
        {"MovePosition", [](Crate& c) { c.body.MovePosition(Vec3(0, 2, 0)); },
         [](Crate& c) {
             // The upper bound shows that it falls again after the move; the lower one shows that
             // the move took place, since the crate had been lying at 0.25.
             return c.crate.transform().position().y < 2.f && c.crate.transform().position().y > 1.f;
         }},
        {"gravity switched off and on",
         [](Crate& c) {
             c.body.SetUseGravity(false);
             c.body.SetUseGravity(true);
             // Lifted off the floor, the crate can show that gravity works again: it has to drop
             // below 2.
             c.crate.transform().SetPosition(Vec3(0, 2, 0));
         },
         [](Crate& c) { return c.crate.transform().position().y < 2.f; }},
        {"the floor taken away", [](Crate& c) { c.floor.SetActive(false); },
         [](Crate& c) { return c.crate.transform().position().y < 0.24f; }},
        {"WakeUp alone", [](Crate& c) { c.body.WakeUp(); }, [](Crate& c) { return !c.body.IsSleeping(); }},
    };
    for (const Case& c : cases) {
        Crate crate(0.005f);
        // StepsToSleep gives -1 for a crate that never slept, and waking such a crate would prove
        // nothing.
        ASSERT_GT(crate.StepsToSleep(), 0) << c.what;
        c.act(crate);
        crate.e.RunFrames(3);
        EXPECT_TRUE(c.moved(crate)) << c.what;
    }
}

TEST(RigidbodySleepTest, AKinematicBodyPushingASleeperWakesIt) {
    Crate crate(0.005f);
    ASSERT_GT(crate.StepsToSleep(), 0);
    engine::GameObject& pusher = MakeBox(crate.e, "pusher", Vec3(-2, 0.5f, 0), Vec3(1, 1, 1));
    auto& body = pusher.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    for (int i = 0; i < 100; ++i) {
        // At 0.03 m a step the pusher's front face reaches the crate's side at x = -0.25 after
        // some 42 steps. It ends at x = 1.47, so a crate that woke is carried well past 0.5.
        body.MovePosition(Vec3(-2 + 0.03f * static_cast<float>(i), 0.5f, 0));
        crate.e.Tick();
    }
    EXPECT_GT(crate.crate.transform().position().x, 0.5f);
}

TEST(RigidbodySleepTest, AnIdleKinematicBodySleepsOnlyWithAThresholdAndWakesWhenMoved) {
    for (float threshold : {0.f, 0.005f}) {
        engine::Engine e{StepPerFrame()};
        engine::GameObject& pane = MakeBox(e, "pane", Vec3(0, 1, 0), Vec3(1, 1, 0.1f));
        auto& body = pane.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetSleepThreshold(threshold);
        e.RunFrames(60);
        EXPECT_EQ(body.IsSleeping(), threshold > 0.f) << threshold;
        // Moved by game code it wakes and moves, and a crate dropped on it finds it there.
        body.MovePosition(Vec3(0, 0.5f, 0));
        e.Tick();
        EXPECT_FALSE(body.IsSleeping()) << threshold;
        // A kinematic body lands exactly on its target within the one step.
        EXPECT_EQ(pane.transform().position(), Vec3(0, 0.5f, 0)) << threshold;
        engine::GameObject& crate = MakeBox(e, "crate", Vec3(0, 1.3f, 0), Vec3(0.3f, 0.3f, 0.3f));
        crate.AddComponent<engine::Rigidbody>();
        e.RunFrames(30);
        // The pane's top is now at 0.5 + 0.5 = 1 and the crate's half height is 0.15, which gives
        // 1.15. At the pane's old place the top would be at 1.5, above the crate's starting point.
        EXPECT_NEAR(crate.transform().position().y, 0.5f + 0.5f + 0.15f, 0.03f) << threshold;
    }
}

// The zone reaches from the floor to y = 1 and surrounds the resting crate, so the crate enters it
// once and never leaves. Neither falling asleep nor waking may look like a parting and a new
// touch.
TEST(RigidbodySleepTest, ASleepingBodyKeepsItsContactsAndTriggers) {
    Crate crate(0.005f);
    engine::GameObject& zone = MakeBox(crate.e, "zone", Vec3(0, 0.5f, 0), Vec3(3, 1, 3));
    zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& heard = crate.crate.AddComponent<EventRecorder>();
    ASSERT_GT(crate.StepsToSleep(), 0);
    crate.e.RunFrames(100);
    crate.body.WakeUp();
    crate.e.RunFrames(10);
    EXPECT_EQ(heard.contacts, std::vector<std::string>{"floor"}) << "one enter, not one per wake";
    EXPECT_EQ(heard.enters, std::vector<std::string>{"zone"});
    EXPECT_TRUE(heard.exits.empty());
}

TEST(RigidbodySleepTest, BadThresholdsAreLoggedAndIgnored) {
    engine::LogCapture capture;
    Crate crate(0.005f);
    crate.body.SetSleepThreshold(-1.f);
    crate.body.SetSleepThreshold(NAN);
    EXPECT_EQ(crate.body.sleepThreshold(), 0.005f);
    // Counts every warning since the capture began, so building the scene must not log one either.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
