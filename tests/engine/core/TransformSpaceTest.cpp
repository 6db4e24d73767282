// Translate and Rotate in the object's own space versus world space, under a rotated, scaled parent.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using engine::Space;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0.f, 1e-5f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// The parent stands at (10, 0, 0), turned 90° about Y (its forward is world +X) and scaled 2: a
// step in the child's own space goes along the turned axes and is not scaled.
struct TransformSpaceTest : ::testing::Test {
    engine::Engine e;
    engine::Transform* parent = nullptr;
    engine::Transform* child = nullptr;
    void SetUp() override {
        parent = &e.CreateObject("parent").transform();
        parent->SetPosition(Vec3(10, 0, 0));
        parent->SetRotation(engine::math::Euler(0, 90, 0));
        parent->SetLocalScale(Vec3(2.f));
        child = &e.CreateObject("child", parent).transform();
        child->SetLocalPosition(Vec3(0.f));
    }
};

TEST_F(TransformSpaceTest, TranslateFollowsTheChosenAxes) {
    struct Case {
        const char* name;
        Vec3 step;
        Space space;
        Vec3 worldPosition;
    } cases[] = {
        {"own forward", Vec3(0, 0, 1), Space::Self, Vec3(11, 0, 0)},
        {"world forward", Vec3(0, 0, 1), Space::World, Vec3(10, 0, 1)},
        {"own right", Vec3(1, 0, 0), Space::Self, Vec3(10, 0, -1)},
        {"world right", Vec3(1, 0, 0), Space::World, Vec3(11, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        child->SetLocalPosition(Vec3(0.f));
        child->Translate(c.step, c.space);
        ExpectNear(child->position(), c.worldPosition);
    }
}

TEST_F(TransformSpaceTest, RotateTurnsAboutTheChosenAxes) {
    // The child is rolled 90° in its parent (its right side is world up) and faces world +X. A
    // pitch of 90° about its own X axis points it along world -Z; about the world X axis it still
    // faces +X and its right side turns to world +Z.
    struct Case {
        const char* name;
        bool byAxis;
        Space space;
        Vec3 forward, right;
    } cases[] = {
        {"euler, own space", false, Space::Self, Vec3(0, 0, -1), Vec3(0, 1, 0)},
        {"euler, world space", false, Space::World, Vec3(1, 0, 0), Vec3(0, 0, 1)},
        {"axis, own space", true, Space::Self, Vec3(0, 0, -1), Vec3(0, 1, 0)},
        {"axis, world space", true, Space::World, Vec3(1, 0, 0), Vec3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        child->SetLocalRotation(engine::math::Euler(0, 0, 90));
        ExpectNear(child->right(), Vec3(0, 1, 0));
        ExpectNear(child->forward(), Vec3(1, 0, 0));
        if (c.byAxis)
            child->Rotate(Vec3(1, 0, 0), 90.f, c.space);
        else
            child->Rotate(Vec3(90, 0, 0), c.space);
        ExpectNear(child->forward(), c.forward);
        ExpectNear(child->right(), c.right);
    }
}

TEST_F(TransformSpaceTest, PointsAndDirectionsRoundTripThroughTheParent) {
    child->SetLocalPosition(Vec3(1, 0, 0));
    ExpectNear(child->position(), Vec3(10, 0, -2));  // local +X is world -Z, twice as long
    ExpectNear(parent->InverseTransformPoint(Vec3(10, 0, -2)), Vec3(1, 0, 0));
    ExpectNear(parent->TransformDirection(Vec3(0, 0, 1)), Vec3(1, 0, 0));
    ExpectNear(parent->InverseTransformDirection(Vec3(1, 0, 0)), Vec3(0, 0, 1));
    child->SetPosition(Vec3(12, 0, 0));
    ExpectNear(child->localPosition(), Vec3(0, 0, 1));
}

}  // namespace
