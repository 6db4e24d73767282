/*
 * Runs small physics scenes through the engine and checks who hears trigger enters and exits, how
 * often and when. The scenes pair trigger boxes with capsule or box bodies, and recorder
 * components collect the other object's name per event. Frames are advanced by hand, so a check
 * placed straight after a call, with no frame between, demands that the events come out during
 * that call, while a check after several frames also catches late or repeated ones. Later tests
 * change or destroy objects inside the callbacks themselves, while events are still being handed
 * out.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using namespace physics_test;

// Moves its object with Translate every fixed step, as the game's runners do.
class Mover : public engine::Component {
public:
    explicit Mover(Vec3 step) : step(step) {}
    // World space keeps the direction fixed even if the body turns; in local space a rotated
    // runner would drift off the line through the volume.
    void FixedUpdate() override { transform().Translate(step, engine::Space::World); }
    Vec3 step;
};

// A trigger volume at z = 10 (2 m deep) and a weightless capsule body at z = 0 that a Mover
// drives through it at 0.1 m per step: inside from about step 86 to step 115.
class TriggerTest : public ::testing::Test {
protected:
    // The volume's recorder is added before the first frame, as is the runner's, so neither can
    // miss the enter.
    TriggerTest() : e(StepPerFrame()) {
        volume = &MakeBox(e, "volume", Vec3(0, 1, 10), Vec3(4, 2, 2));
        volume->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        volumeEvents = &volume->AddComponent<EventRecorder>();
        runner = &MakeRunner(e, "runner", Vec3(0, 1, 0));
        runner->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        runner->AddComponent<Mover>(Vec3(0, 0, 0.1f));
        runnerEvents = &runner->AddComponent<EventRecorder>();
    }
    // Fatal assertions return from the function they stand in, so a failure here leaves this
    // helper but not the test that called it. The five extra frames carry the runner about 0.5 m
    // further in, to a centre near z = 9.1, well short of the 11.5 where it would leave.
    void RunUntilInside() {
        // Entry is due near step 86; the limit of 200 ends the loop when no enter ever comes.
        for (int i = 0; i < 200 && volumeEvents->enters.empty(); ++i) e.Tick();
        ASSERT_EQ(volumeEvents->enters.size(), 1u);
        e.RunFrames(5);
    }
    engine::Engine e;
    // These point into objects that the engine above created, and no test on this fixture destroys
    // them, so they hold for the whole test.
    engine::GameObject* volume = nullptr;
    engine::GameObject* runner = nullptr;
    EventRecorder* volumeEvents = nullptr;
    EventRecorder* runnerEvents = nullptr;
};

TEST_F(TriggerTest, BodyDrivenThroughGetsOneEnterAndOneExit) {
    e.RunFrames(250);
    EXPECT_EQ(runnerEvents->enters, std::vector<std::string>{"volume"});
    EXPECT_EQ(runnerEvents->exits, std::vector<std::string>{"volume"});
    EXPECT_EQ(volumeEvents->enters, std::vector<std::string>{"runner"});
    EXPECT_EQ(volumeEvents->exits, std::vector<std::string>{"runner"});
    // 250 steps of 0.1 m make about 25 m, so 24 proves that the volume did not hold the runner
    // back, with a metre to spare for rounding.
    EXPECT_GT(runner->transform().position().z, 24.f);
    EXPECT_NEAR(runner->transform().position().x, 0.f, 1e-6f);  // a trigger pushes nothing
}

TEST_F(TriggerTest, EnterArrivesTheStepTheShapesFirstOverlap) {
    // The capsule (radius 0.5) reaches the volume's near face (z = 9) when its centre passes 8.5.
    for (int i = 0; i < 200 && volumeEvents->enters.empty(); ++i) e.Tick();
    // The loop stops at the first tick with an enter, so this is the position at which the overlap
    // was noticed. One step covers 0.1 m, which puts it between 8.5 and 8.6; the extra 1e-4 allows
    // for the rounding of some 86 float additions.
    float z = runner->transform().position().z;
    EXPECT_GE(z, 8.5f);
    EXPECT_LT(z, 8.6f + 1e-4f);
}

TEST_F(TriggerTest, DisablingTheColliderInsideGivesOneExitAndReenablingAnEnter) {
    RunUntilInside();
    auto* capsule = runner->GetComponent<engine::CapsuleCollider>();
    capsule->SetEnabled(false);
    EXPECT_EQ(runnerEvents->exits, std::vector<std::string>{"volume"});  // at once
    EXPECT_EQ(volumeEvents->exits, std::vector<std::string>{"runner"});
    // The runner keeps moving while its collider is off. These three frames and the tick below
    // bring it from about 9.1 to 9.5, still inside, so switching the collider on again has to give
    // a new enter. They also show that the next steps do not repeat the exit already given.
    e.RunFrames(3);
    EXPECT_EQ(volumeEvents->exits.size(), 1u);

    capsule->SetEnabled(true);
    e.Tick();
    EXPECT_EQ(volumeEvents->enters.size(), 2u);
    EXPECT_EQ(runnerEvents->enters.size(), 2u);
}

// A body whose surface lies exactly on a volume's face is inside it; a millimetre off, it is not.
TEST(TriggerTouchTest, ExactlyTouchingAVolumeCountsAsInside) {
    struct Case {
        const char* name;
        bool capsule;
        float gap;  // between the body's bottom and the volume's top face (y = 0)
        size_t enters;
    } cases[] = {
        {"box, touching", false, 0.f, 1},         {"box, 1 mm in", false, -0.001f, 1},
        {"box, 1 mm above", false, 0.001f, 0},    {"capsule, touching", true, 0.f, 1},
        {"capsule, 1 mm above", true, 0.001f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e(StepPerFrame());
        // Centre -0.5 and height 1 put the top face exactly at y = 0, the level the gaps are
        // measured from.
        engine::GameObject& v = MakeBox(e, "volume", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
        v.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto& events = v.AddComponent<EventRecorder>();
        engine::GameObject& body = e.CreateObject("body");
        if (c.capsule) {
            // The capsule is 2 m high, so its centre sits 1 m above its bottom; the box below is 1
            // m high and needs 0.5. With a gap of -0.001 the box's centre is at 0.499 and its
            // bottom 1 mm under the face.
            body.transform().SetPosition(Vec3(0, 1.f + c.gap, 0));
            body.AddComponent<engine::CapsuleCollider>(Vec3(0.f), 0.5f, 2.f);
        } else {
            body.transform().SetPosition(Vec3(0, 0.5f + c.gap, 0));
            body.AddComponent<engine::BoxCollider>(Vec3(0.f), Vec3(1.f));
        }
        // The gap must stay the same over the three frames. A body that falls would sink into the
        // volume and turn the 1 mm misses into enters.
        body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        e.RunFrames(3);
        EXPECT_EQ(events.enters.size(), c.enters);
    }
}

// One way to end an overlap, applied to a runner that is already inside. The engine is passed as
// well because destroying goes through it.
struct LeaveCase {
    const char* name;
    std::function<void(engine::Engine&, engine::GameObject& runner)> leave;
};

TEST(TriggerLeaveTest, EveryWayOfLeavingGivesTheVolumeExactlyOneExit) {
    const LeaveCase cases[] = {
        {"collider disabled",
         [](engine::Engine&, engine::GameObject& r) {
             r.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
         }},
        {"object deactivated", [](engine::Engine&, engine::GameObject& r) { r.SetActive(false); }},
        {"object destroyed", [](engine::Engine& e, engine::GameObject& r) { e.Destroy(r); }},
        {"collider destroyed",
         [](engine::Engine& e, engine::GameObject& r) {
             e.Destroy(*r.GetComponent<engine::CapsuleCollider>());
         }},
        {"body removed, collider left behind as static geometry",
         [](engine::Engine& e, engine::GameObject& r) { e.Destroy(*r.GetComponent<engine::Rigidbody>()); }},
        {"teleported away",
         [](engine::Engine&, engine::GameObject& r) { r.transform().SetPosition(Vec3(0, 1, -50)); }},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e2(StepPerFrame());
        // The runner starts at the volume's centre, so two frames are enough for the enter and no
        // mover is needed.
        engine::GameObject& v = MakeBox(e2, "volume", Vec3(0, 1, 0), Vec3(4, 2, 2));
        v.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        // The recorder sits on the volume because some cases destroy the runner. It keeps names as
        // strings, which can still be compared when the object is gone.
        auto& events = v.AddComponent<EventRecorder>();
        engine::GameObject& r = MakeRunner(e2, "runner", Vec3(0, 1, 0));
        r.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        e2.RunFrames(2);
        ASSERT_EQ(events.enters.size(), 1u);
        c.leave(e2, r);
        // Five frames leave room for an exit that comes a step late and would also show a second
        // one.
        e2.RunFrames(5);
        EXPECT_EQ(events.exits, std::vector<std::string>{"runner"});
        // Matters above all when just the body is removed: the collider still lies inside the
        // volume, yet must not enter again as static geometry.
        EXPECT_EQ(events.enters.size(), 1u);
    }
}

// Reacts to an enter the way game volumes do: the coin hides itself, the kill volume removes
// the runner.
class ReactingVolume : public engine::Component {
public:
    enum class Reaction { DisableOwnCollider, DeactivateOther, DestroyOther, DestroySelf };
    explicit ReactingVolume(Reaction r) : reaction(r) {}
    void OnTriggerEnter(engine::Collider& other) override {
        // Counted before the reaction, which may end the overlap or destroy this object; after the
        // switch no member is touched.
        ++enters;
        switch (reaction) {
            case Reaction::DisableOwnCollider:
                gameObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
                break;
            case Reaction::DeactivateOther:
                other.gameObject().SetActive(false);
                break;
            case Reaction::DestroyOther:
                engine().Destroy(other.gameObject());
                break;
            case Reaction::DestroySelf:
                engine().Destroy(gameObject());
                break;
        }
    }
    void OnTriggerExit(engine::Collider&) override { ++exits; }
    Reaction reaction;
    int enters = 0, exits = 0;
};

TEST(TriggerCallbackTest, CallbacksMayDisableDeactivateOrDestroy) {
    using R = ReactingVolume::Reaction;
    for (R reaction : {R::DisableOwnCollider, R::DeactivateOther, R::DestroyOther, R::DestroySelf}) {
        SCOPED_TRACE(static_cast<int>(reaction));
        engine::Engine e(StepPerFrame());
        // Two volumes entered in the same step: the first one's reaction runs before the second
        // one hears of anything.
        engine::GameObject& a = MakeBox(e, "a", Vec3(0, 1, 0), Vec3(4, 2, 2));
        engine::GameObject& b = MakeBox(e, "b", Vec3(0, 1, 0.5f), Vec3(4, 2, 2));
        for (engine::GameObject* v : {&a, &b}) v->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto& ra = a.AddComponent<ReactingVolume>(reaction);
        auto& rb = b.AddComponent<ReactingVolume>(reaction);
        engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
        runner.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        // The reactions may destroy the runner or the volumes, so the checks go through handles,
        // which test false once their target is gone. The plain references above are not used
        // after the frames have run.
        engine::Handle<EventRecorder> runnerEvents(&runner.AddComponent<EventRecorder>());
        engine::Handle<ReactingVolume> ha(&ra), hb(&rb);
        e.RunFrames(5);

        // Whoever heard of an enter hears of at most one exit, and nobody hears an exit alone.
        if (ha) {
            EXPECT_EQ(ha->enters, 1);
            EXPECT_LE(ha->exits, ha->enters);
        }
        if (hb) {
            // The second volume may hear no enter at all, since the first one's reaction can take
            // the runner away beforehand; hence at most one here, against exactly one above.
            EXPECT_LE(hb->enters, 1);
            EXPECT_LE(hb->exits, hb->enters);
        }
        if (runnerEvents) {
            EXPECT_LE(runnerEvents->exits.size(), runnerEvents->enters.size());
        }
        // Destroying itself is the one reaction that may remove the first volume.
        EXPECT_TRUE(ha || reaction == R::DestroySelf);
    }
}

}  // namespace

namespace {

// Disables another collider the first time something leaves this volume.
class ExitChain : public engine::Component {
public:
    engine::Collider* other = nullptr;
    void OnTriggerExit(engine::Collider&) override {
        // Disabling a collider gives its exits at once, so they are delivered from within the exit
        // now being handled. Clearing the pointer afterwards limits this to one time.
        if (other) other->SetEnabled(false);
        other = nullptr;
    }
};

engine::GameObject& MakeVolume(engine::Engine& e, const std::string& name, Vec3 position) {
    engine::GameObject& v = MakeBox(e, name, position, Vec3(4, 2, 4));
    v.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    return v;
}

// A runner leaves two volumes at once; the first exit's callback takes a crate out of two other
// volumes. Every volume hears exactly its own exit.
TEST(TriggerLeaveTest, ExitsGivenFromAnExitCallbackLeaveTheOuterExitsAlone) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& a = MakeVolume(e, "a", Vec3(0, 1, 0));
    engine::GameObject& b = MakeVolume(e, "b", Vec3(0, 1, 0.5f));
    // This pair stands 50 m away, so the runner and the crate each overlap just their own two
    // volumes.
    engine::GameObject& d1 = MakeVolume(e, "d1", Vec3(50, 1, 0));
    engine::GameObject& d2 = MakeVolume(e, "d2", Vec3(50, 1, 0.5f));
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
    engine::GameObject& crate = MakeRunner(e, "crate", Vec3(50, 1, 0));
    for (engine::GameObject* o : {&runner, &crate})
        o->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    a.AddComponent<ExitChain>().other = crate.GetComponent<engine::CapsuleCollider>();
    auto& bEvents = b.AddComponent<EventRecorder>();
    auto& d1Events = d1.AddComponent<EventRecorder>();
    auto& d2Events = d2.AddComponent<EventRecorder>();
    e.RunFrames(2);
    ASSERT_EQ(bEvents.enters.size(), 1u);
    ASSERT_EQ(d2Events.enters.size(), 1u);
    // The runner's exits from a and b start here. The callback on a disables the crate's collider,
    // and the exits for d1 and d2 go out before b's turn is over. No frame runs before the checks,
    // so b must get its own exit with the right name despite the nested ones.
    runner.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    EXPECT_EQ(bEvents.exits, std::vector<std::string>{"runner"});
    EXPECT_EQ(d1Events.exits, std::vector<std::string>{"crate"});
    EXPECT_EQ(d2Events.exits, std::vector<std::string>{"crate"});
}

// A volume turned solid gives the exits of what was inside it at once.
TEST(TriggerLeaveTest, AVolumeTurnedSolidGivesItsExitsAtOnce) {
    engine::Engine e(StepPerFrame());
    engine::GameObject& v = MakeVolume(e, "volume", Vec3(0, 1, 0));
    auto& events = v.AddComponent<EventRecorder>();
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1, 0));
    runner.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto& runnerEvents = runner.AddComponent<EventRecorder>();
    e.RunFrames(2);
    ASSERT_EQ(events.enters.size(), 1u);
    // The runner has not moved and its collider is still on; the change of the volume alone must
    // end the overlap, for both sides and before another frame.
    v.GetComponent<engine::BoxCollider>()->SetIsTrigger(false);
    EXPECT_EQ(events.exits, std::vector<std::string>{"runner"});
    EXPECT_EQ(runnerEvents.exits, std::vector<std::string>{"volume"});
}

}  // namespace
