#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using namespace physics_test;

constexpr int kRunnerLayer = 8, kLooseLayer = 11;

// A runner pushed along a lane of static bumps and through a trigger, step by step: the bits of its
// pose and velocity, and the steps at which its trigger callbacks came.
struct Trace {
    std::vector<float> bits;
    std::vector<int> enters, exits;
    bool operator==(const Trace&) const = default;
};

// Loose boxes that the runner's layer never meets, on a floor of their own beside the lane; some
// land on each other, some fall asleep, some are taken away and added again while the runner runs.
std::vector<engine::GameObject*> AddLooseHeap(engine::Engine& e, int count) {
    std::vector<engine::GameObject*> loose;
    if (count == 0) return loose;
    MakeBox(e, "heap floor", Vec3(20, -0.5f, 0), Vec3(10, 1, 40)).layer = kLooseLayer;
    for (int i = 0; i < count; ++i) {
        float x = 17.f + static_cast<float>(i % 4) * 1.1f, z = -15.f + static_cast<float>(i / 4) * 1.3f;
        engine::GameObject& box =
            MakeBox(e, "loose", Vec3(x, 0.6f + 0.4f * static_cast<float>(i % 3), z), Vec3(0.8f, 0.3f, 0.8f));
        box.layer = kLooseLayer;
        auto& body = box.AddComponent<engine::Rigidbody>();
        body.SetMass(0.2f);
        if (i % 2) body.SetSleepThreshold(0.05f);  // some sleep, and heaps of those are solved cheaper
        loose.push_back(&box);
    }
    return loose;
}

Trace RunBeside(int looseBoxes) {
    engine::Engine e{StepPerFrame()};
    engine::Physics::IgnoreLayerCollision(kRunnerLayer, kLooseLayer);
    MakeBox(e, "lane", Vec3(0, -0.5f, 0), Vec3(4, 1, 60));
    for (int i = 0; i < 6; ++i)
        MakeBox(e, "bump",
                Vec3(0.3f * static_cast<float>(i % 3 - 1), 0.05f, -20.f + 6.f * static_cast<float>(i)),
                Vec3(3, 0.2f, 1.5f), engine::math::Euler(Vec3(0, 0, 4.f * static_cast<float>(i % 2))));
    engine::GameObject& gate = MakeBox(e, "gate", Vec3(0, 1, 5), Vec3(4, 2, 2));
    gate.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    engine::GameObject& runner = MakeRunner(e, "runner", Vec3(0, 1.1f, -25));
    runner.layer = kRunnerLayer;
    auto& recorder = runner.AddComponent<EventRecorder>();
    auto& body = *runner.GetComponent<engine::Rigidbody>();
    std::vector<engine::GameObject*> loose = AddLooseHeap(e, looseBoxes);

    Trace t;
    for (int step = 0; step < 300; ++step) {
        Vec3 v = body.velocity();
        body.SetVelocity(Vec3(0.4f * std::sin(0.05f * static_cast<float>(step)), v.y, 8.f));
        if (!loose.empty() && step % 25 == 10) {
            engine::GameObject* o = loose[static_cast<size_t>(step / 25) % loose.size()];
            o->SetActive(!o->activeSelf());
        }
        size_t enters = recorder.enters.size(), exits = recorder.exits.size();
        e.Tick();
        if (recorder.enters.size() > enters) t.enters.push_back(step);
        if (recorder.exits.size() > exits) t.exits.push_back(step);
        Vec3 p = runner.transform().position(), w = body.velocity();
        for (float f : {p.x, p.y, p.z, w.x, w.y, w.z}) t.bits.push_back(f);
    }
    return t;
}

TEST(IsolationTest, ABodyRunsTheSameWhateverHappensToBodiesItNeverMeets) {
    Trace alone = RunBeside(0);
    ASSERT_FALSE(alone.enters.empty());
    ASSERT_FALSE(alone.exits.empty());
    for (int boxes : {12, 40}) {
        Trace beside = RunBeside(boxes);
        EXPECT_EQ(alone.enters, beside.enters) << boxes << " loose boxes";
        EXPECT_EQ(alone.exits, beside.exits) << boxes << " loose boxes";
        ASSERT_EQ(alone.bits.size(), beside.bits.size());
        // Exactly the same floats, not nearly.
        EXPECT_EQ(std::memcmp(alone.bits.data(), beside.bits.data(), alone.bits.size() * sizeof(float)), 0)
            << boxes << " loose boxes";
    }
}

}  // namespace
