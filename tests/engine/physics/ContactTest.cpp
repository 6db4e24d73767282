#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using namespace physics_test;

// Runs forward at 5 m/s and leans sideways, keeping the fall speed it has, every fixed step.
class Walker : public engine::Component {
public:
    explicit Walker(float sideways) : sideways(sideways) {}
    void FixedUpdate() override {
        auto* body = gameObject().GetComponent<engine::Rigidbody>();
        body->SetVelocity(Vec3(sideways, body->velocity().y, 5.f));
    }
    float sideways;
};

long CountOf(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
}

// Two capsule runners on a long floor, shoulder to shoulder and leaning into each other.
class ContactTest : public ::testing::Test {
protected:
    ContactTest() : e(StepPerFrame()) {
        MakeBox(e, "floor", Vec3(0, -0.5f, 200), Vec3(20, 1, 500));
        left = &MakeRunner(e, "left", Vec3(-0.5f, 1, 0));
        right = &MakeRunner(e, "right", Vec3(0.5f, 1, 0));
        leftWalker = &left->AddComponent<Walker>(0.2f);
        rightWalker = &right->AddComponent<Walker>(-0.2f);
        leftEvents = &left->AddComponent<EventRecorder>();
        rightEvents = &right->AddComponent<EventRecorder>();
    }
    engine::Engine e;
    engine::GameObject *left = nullptr, *right = nullptr;
    Walker *leftWalker = nullptr, *rightWalker = nullptr;
    EventRecorder *leftEvents = nullptr, *rightEvents = nullptr;
};

TEST_F(ContactTest, RunnersWalkingInContactRaiseOneContactEach) {
    e.RunFrames(600);
    EXPECT_EQ(CountOf(leftEvents->contacts, "right"), 1);
    EXPECT_EQ(CountOf(rightEvents->contacts, "left"), 1);
    EXPECT_EQ(CountOf(leftEvents->contacts, "floor"), 1);
    EXPECT_EQ(CountOf(rightEvents->contacts, "floor"), 1);
    // Still side by side, most of 600 steps × 0.1 m down the floor (friction takes a little).
    EXPECT_NEAR(right->transform().position().x - left->transform().position().x, 1.f, 0.02f);
    EXPECT_GT(left->transform().position().z, 55.f);

    // The contact's data is seen from the receiver: the normal points from the other runner to it.
    const engine::Collision& c = leftEvents->lastCollision;
    EXPECT_TRUE(c.gameObject == right || c.gameObject->name == "floor");
    EXPECT_EQ(c.collider->gameObject().name, c.gameObject->name);
}

TEST(ContactDataTest, NormalAndRelativeVelocityFaceTheReceiver) {
    engine::Engine solo(StepPerFrame());
    MakeBox(solo, "floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    engine::GameObject& ball = MakeRunner(solo, "ball", Vec3(0, 3, 0));
    auto& events = ball.AddComponent<EventRecorder>();
    for (int i = 0; i < 100 && events.contacts.empty(); ++i) solo.Tick();
    ASSERT_EQ(events.contacts, std::vector<std::string>{"floor"});
    const engine::Collision& c = events.lastCollision;
    EXPECT_NEAR(c.normal.y, 1.f, 1e-3f);
    EXPECT_LT(c.relativeVelocity.y, -5.f);  // falling 2 m: about 6 m/s toward the floor
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.point.y, 0.f, 0.05f);
}

TEST_F(ContactTest, IgnoringTouchingRunnersLetsThemPassThroughAtOnce) {
    e.RunFrames(50);
    ASSERT_EQ(CountOf(leftEvents->contacts, "right"), 1);
    engine::Physics::IgnoreCollision(*left->GetComponent<engine::CapsuleCollider>(),
                                     *right->GetComponent<engine::CapsuleCollider>());
    leftWalker->sideways = 2.f;
    rightWalker->sideways = -2.f;
    e.RunFrames(30);  // 1.2 m of closing: they would have crossed over
    EXPECT_GT(left->transform().position().x, right->transform().position().x);
    EXPECT_EQ(CountOf(leftEvents->contacts, "right"), 1);
    EXPECT_EQ(CountOf(rightEvents->contacts, "left"), 1);

    // Taking the ignore back makes them collide again.
    engine::Physics::IgnoreCollision(*left->GetComponent<engine::CapsuleCollider>(),
                                     *right->GetComponent<engine::CapsuleCollider>(), false);
    leftWalker->sideways = -2.f;
    rightWalker->sideways = 2.f;
    e.RunFrames(60);
    EXPECT_EQ(CountOf(leftEvents->contacts, "right"), 2);
    EXPECT_LT(right->transform().position().x - left->transform().position().x, -0.98f);
}

}  // namespace

namespace {

TEST(LayerCollisionTest, IgnoredLayersPassThroughUntilTheyMeetAgain) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& floor = MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    floor.layer = 8;
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
    runner.layer = 9;
    e.RunFrames(20);
    EXPECT_NEAR(runner.transform().position().y, 1.f, 0.02f);

    // Resting on the floor when the layers stop meeting: it drops through at once.
    engine::Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
    e.RunFrames(20);  // 0.4 s of free fall: 0.78 m
    EXPECT_LT(runner.transform().position().y, 0.3f);

    engine::Physics::IgnoreLayerCollision(8, 9, false);
    runner.transform().SetPosition(Vec3(0, 2, 0));
    e.RunFrames(50);
    EXPECT_NEAR(runner.transform().position().y, 1.f, 0.02f);
}

}  // namespace

namespace {

// Layers that meet again find the pairs that already overlap: a runner standing inside a volume
// while their layers were ignored enters it the step they meet again.
TEST(LayerCollisionTest, LayersMeetingAgainFindWhatAlreadyOverlaps) {
    for (bool volumeLayerFirst : {true, false}) {
        SCOPED_TRACE(volumeLayerFirst ? "volume's layer named first" : "runner's layer named first");
        engine::Engine e(StepPerFrame());
        engine::GameObject& volume = MakeBox(e, "volume", Vec3(0, 1, 0), Vec3(4, 2, 4));
        volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        volume.layer = 8;
        auto& events = volume.AddComponent<EventRecorder>();
        engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
        runner.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        runner.layer = 9;
        engine::Physics::IgnoreLayerCollision(8, 9);
        e.RunFrames(3);
        EXPECT_TRUE(events.enters.empty());
        if (volumeLayerFirst)
            engine::Physics::IgnoreLayerCollision(8, 9, false);
        else
            engine::Physics::IgnoreLayerCollision(9, 8, false);
        e.Tick();
        EXPECT_EQ(events.enters, std::vector<std::string>{"runner"});
    }
}

// A solid contact survives up to three steps in a row without contact points (resting contacts
// flicker); a fourth raises a new enter when the bodies touch again.
TEST(ContactHoldTest, AContactLostForUpToThreeStepsIsTheSameContact) {
    struct Case {
        int stepsApart;
        int contacts;
    } cases[] = {{1, 1}, {3, 1}, {4, 2}, {6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepsApart);
        engine::Engine e(StepPerFrame());
        MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
        engine::GameObject& crate = MakeBox(e, "crate", Vec3(0, 0.5f, 0), Vec3(1.f));
        crate.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        auto& events = crate.AddComponent<EventRecorder>();
        e.RunFrames(3);
        ASSERT_EQ(events.contacts.size(), 1u);
        crate.transform().SetPosition(Vec3(0, 5, 0));
        e.RunFrames(c.stepsApart);
        crate.transform().SetPosition(Vec3(0, 0.5f, 0));
        e.RunFrames(3);
        EXPECT_EQ(static_cast<int>(events.contacts.size()), c.contacts);
    }
}

}  // namespace
