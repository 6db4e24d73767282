#include "engine/physics/detail/NearPhase.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using engine::physics_detail::SegmentCrossesBox;
using namespace physics_test;

TEST(NearPhaseTest, SegmentCrossesBoxOnlyThroughItsInside) {
    const btVector3 h(1, 2, 3);
    struct Case {
        const char* what;
        btVector3 p0, p1;
        bool crosses;
    } cases[] = {
        {"inside", {0, 0, 0}, {0.5f, 1, 2}, true},
        {"through, both ends outside", {-5, 0, 0}, {5, 0, 0}, true},
        {"one end inside", {0, 0, 0}, {0, 0, 9}, true},
        {"a point inside", {0.9f, 1.9f, 2.9f}, {0.9f, 1.9f, 2.9f}, true},
        {"a point on a face", {1, 0, 0}, {1, 0, 0}, false},
        {"along a face", {1, -5, 0}, {1, 5, 0}, false},
        {"ending on a face", {3, 0, 0}, {1, 0, 0}, false},
        {"beside", {-5, 2.5f, 0}, {5, 2.5f, 0}, false},
        {"short of it", {0, 0, 4}, {0, 0, 9}, false},
        {"past a corner", {3, 0, 0}, {0, 4.5f, 0}, false},
        {"across a corner", {1.5f, 1, 0}, {0, 2.5f, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentCrossesBox(c.p0, c.p1, h), c.crosses) << c.what;
        EXPECT_EQ(SegmentCrossesBox(c.p1, c.p0, h), c.crosses) << c.what << ", reversed";
    }
    EXPECT_FALSE(SegmentCrossesBox({0, 0, 0}, {0, 0, 0}, {1, 0, 1})) << "a flat box has no inside";
}

// A runner-sized capsule standing on the floor of a trigger volume runs through it, the way the
// game's runners cross the volumes of its courses: it must leave the volume (and get its exit)
// as its shape comes out, not a stretch later. The volume is turned 45 degrees so that its
// bounding box reaches past its far face: the exit has to come from the shapes parting, not from
// the bounding boxes.
TEST(NearPhaseTest, TriggerExitComesWhenTheShapesPart) {
    struct Case {
        const char* what;
        float step;          // along z, per fixed step
        float lift;          // capsule bottom above the volume's floor
        float x;             // the capsule's path
        bool crate = false;  // a 1 m box body instead of the capsule
    } cases[] = {
        {"on the floor", 0.15f, 0.f, 0.f},  {"a little above the floor", 0.15f, 0.1f, 0.f},
        {"slowly", 0.02f, 0.f, 0.f},        {"off the middle", 0.15f, 0.f, 0.6f},
        {"a crate", 0.02f, 0.f, 0.f, true},
    };
    for (const Case& c : cases) {
        engine::Engine e(StepPerFrame());
        // Floor at y = 4, 2.4 m tall; 5 m wide (local x) and 3 m deep (local z), centred at z = 3.
        const float turn = glm::radians(45.f);
        engine::GameObject& volume =
            MakeBox(e, "volume", Vec3(0, 5.2f, 3), Vec3(5, 2.4f, 3), glm::angleAxis(turn, Vec3(0, 1, 0)));
        volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto& events = volume.AddComponent<EventRecorder>();
        engine::GameObject& runner = MakeRunner(e, "runner", Vec3(c.x, 5 + c.lift, -1));
        if (c.crate) {
            runner.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
            runner.AddComponent<engine::BoxCollider>(Vec3(0.f), Vec3(1, 2, 1));
        }
        auto& body = *runner.GetComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        float exitZ = NAN;
        for (int i = 0; i < 2000 && std::isnan(exitZ); ++i) {
            body.SetVelocity(Vec3(0, 0, c.step / 0.02f));
            e.Tick();
            if (!events.exits.empty()) exitZ = runner.transform().position().z;
        }
        ASSERT_EQ(events.enters.size(), 1u) << c.what;
        ASSERT_FALSE(std::isnan(exitZ)) << c.what;
        // Where the capsule (radius 0.5) parts from the far face: the face's local z = 1.5, so
        // the centre's local z = 2, i.e. x sin + z cos = 2 (relative to the volume's centre). The
        // crate, turned 45 degrees in the volume's frame, reaches half its diagonal.
        float reach = c.crate ? std::sqrt(0.5f) : 0.5f;
        float parting = 3.f + (1.5f + reach - c.x * std::sin(turn)) / std::cos(turn);
        // Bullet keeps a contact a little past parting (about 0.12 m), and the exit is seen at the
        // end of a step. The bounding boxes part only some 0.5 m later.
        EXPECT_GE(exitZ, parting) << c.what;
        EXPECT_LE(exitZ, parting + 0.15f + c.step) << c.what;
    }
}

}  // namespace
