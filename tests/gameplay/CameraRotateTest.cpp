#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "gameplay/CameraRotate.h"

namespace {

using engine::Vec3;
using gameplay::CameraRotate;

struct Orbit {
    engine::Engine e;
    engine::GameObject& target = e.CreateObject("target");
    engine::GameObject& cam = e.CreateObject("camera");
    CameraRotate* rotate = nullptr;

    Orbit() {
        cam.transform().SetPosition({0, 0, -5});
        CameraRotate& r = cam.AddComponent<CameraRotate>();
        r.targetObject = &target;
        rotate = &r;
        e.Tick();  // starts it; no axis input yet
    }
};

TEST(CameraRotateTest, ScrollZoomsByItsShareOfTheDistanceAndStopsAtTheLimit) {
    Orbit o;
    EXPECT_FLOAT_EQ(o.rotate->DesiredDistance(), 5.f);
    o.e.input().SetAxis("Mouse ScrollWheel", 1.f);
    o.e.Tick();
    EXPECT_FLOAT_EQ(o.rotate->DesiredDistance(), 1.f);  // 5 - 0.02 x 40 x 5
    o.e.Tick();
    EXPECT_FLOAT_EQ(o.rotate->DesiredDistance(), 0.6f);  // 0.2 clamped to minDistance
    // The current distance follows by zoomDampening x 0.02 of the gap per frame.
    float before = o.rotate->CurrentDistance();
    o.e.Tick();
    EXPECT_FLOAT_EQ(o.rotate->CurrentDistance(), before + (0.6f - before) * 0.1f);
}

TEST(CameraRotateTest, PitchIsHeldAtTheLimitAndTheCameraTurnsTowardIt) {
    Orbit o;
    o.e.input().SetAxis("Mouse Y", 95.f / (200.f * 0.02f));  // would take the pitch to -95
    o.e.Tick();
    EXPECT_FLOAT_EQ(o.rotate->pitch(), -80.f);
    o.e.input().SetAxis("Mouse Y", -175.f / (200.f * 0.02f));  // and back up to 95
    o.e.Tick();
    EXPECT_FLOAT_EQ(o.rotate->pitch(), 80.f);
    o.e.input().SetAxis("Mouse Y", 0.f);
    for (int i = 0; i < 300; ++i) o.e.Tick();
    EXPECT_FLOAT_EQ(o.rotate->pitch(), 80.f);
    // The camera has turned to look down at 80 degrees and sits on the orbit behind it.
    Vec3 forward = o.cam.transform().forward();
    EXPECT_NEAR(forward.y, -std::sin(80.f * engine::math::kDeg2Rad), 1e-3f);
    Vec3 expected = o.target.transform().position() - forward * o.rotate->CurrentDistance();
    EXPECT_NEAR(engine::math::Distance(o.cam.transform().position(), expected), 0.f, 1e-4f);
}

TEST(CameraRotateTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, expected;
    } cases[] = {{95, 80}, {-95, -80}, {370, 10}, {-370, -10}, {725, 80}, {40, 40}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, -80, 80), c.expected) << c.angle;
    // A full turn either way is already inside the wrap range and is kept as it is.
    for (float turn : {-360.f, 360.f})
        EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(turn, -720, 720), turn) << turn;
}

TEST(CameraRotateTest, WithoutATargetOneIsCreatedAheadOfTheCamera) {
    engine::Engine e;
    engine::GameObject& cam = e.CreateObject("camera");
    cam.transform().SetPosition({1, 2, 3});
    cam.AddComponent<CameraRotate>();
    e.Tick();
    engine::GameObject* target = e.Find("Cam Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->transform().position(), Vec3(1, 2, 8));
    // Re-activation re-initializes from the current placement but keeps the created target.
    cam.SetActive(false);
    cam.SetActive(true);
    e.Tick();
    EXPECT_EQ(e.Find("Cam Target"), target);
}

}  // namespace
