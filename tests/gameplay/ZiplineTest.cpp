// The zipline ride: its length, its end, and which ride the button starts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/present/Button.h"
#include "gameplay/RunnerWorld.h"
#include "gameplay/ZipMovement.h"
#include "gameplay/ZiplineMovement.h"

namespace gameplay::testing {
namespace {

struct ZiplineWorld : RunnerWorld {
    engine::Button* button = nullptr;
    ZiplineWorld() {
        engine::GameObject& b = e.CreateObject("ZiplineButton");
        button = &b.AddComponent<engine::Button>();
        b.SetActive(false);
        ui->ziplineBtn = &b;
        game->player = runner;
    }
    ZiplineMovement& Ride(engine::Vec3 from, engine::Vec3 to) {
        engine::GameObject& o = e.CreateObject("Zipline");
        auto& ride = o.AddComponent<ZiplineMovement>();
        engine::GameObject& start = e.CreateObject("Start", &o.transform());
        start.transform().SetPosition(from);
        engine::GameObject& end = e.CreateObject("End", &o.transform());
        end.transform().SetPosition(to);
        ride.ziplineStartPoint = &start;
        ride.ziplineEndPoint = &end;
        return ride;
    }
    // A volume that offers `ride`.
    ZipMovement& Foot(const char* name, ZiplineMovement& ride) {
        auto& foot = e.CreateObject(name).AddComponent<ZipMovement>();
        foot.ziplineMovement = &ride;
        return foot;
    }
    engine::Collider& Capsule() { return *runner->gameObject().GetComponent<engine::CapsuleCollider>(); }
};

TEST(ZiplineTest, FiftyUnitsAtSpeedTenEndHalfAUnitBeforeTheEnd) {
    ZiplineWorld w;
    ZiplineMovement& ride = w.Ride({0.f, 3.f, 0.f}, {0.f, 3.f, 50.f});
    w.Init();
    w.e.RunSeconds(0.6f);  // past the ride's own start
    EXPECT_FALSE(ride.isOnZipline());
    w.ui->ziplineBtn->SetActive(true);
    ride.StartZipline();
    EXPECT_FALSE(w.runner->enabled());
    EXPECT_TRUE(w.animator->GetBool(runner_animation::isOnZipline));
    EXPECT_FALSE(w.ui->ziplineBtn->activeSelf()) << "the button goes once the ride starts";
    double started = w.e.time();
    float lowest = w.body->position().y;
    while (ride.isOnZipline() && w.e.time() - started < 10.0) {
        w.e.Tick();
        lowest = std::min(lowest, w.body->position().y);
    }
    double seconds = w.e.time() - started;
    EXPECT_NEAR(seconds, 4.95, 0.05);
    EXPECT_NEAR(50.f - w.body->position().z, 0.5f, 0.2f);
    EXPECT_NEAR(lowest, 3.f, 0.01f) << "no gravity on the line";
    EXPECT_TRUE(w.runner->enabled());
    EXPECT_TRUE(w.body->useGravity());
    EXPECT_FALSE(w.animator->GetBool(runner_animation::isOnZipline));
}

TEST(ZiplineTest, EqualPointsEndInTheFirstStep) {
    ZiplineWorld w;
    ZiplineMovement& ride = w.Ride({0.f, 3.f, 0.f}, {0.f, 3.f, 0.f});
    w.Init();
    ride.StartZipline();
    ASSERT_TRUE(ride.isOnZipline());
    w.Step();
    EXPECT_FALSE(ride.isOnZipline());
}

// A ride that starts closer than half a unit to its end ends in its first step; one that starts at
// exactly half a unit is carried one step (0.2 units at speed 10) first.
TEST(ZiplineTest, ARideEndsOnceItIsCloserThanHalfAUnitToTheEnd) {
    struct Case {
        float length;
        int steps;
    } cases[] = {{0.4f, 1}, {0.5f, 2}, {0.6f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ZiplineWorld w;
        ZiplineMovement& ride = w.Ride({0.f, 3.f, 0.f}, {0.f, 3.f, c.length});
        w.Init();
        ride.StartZipline();
        int steps = 0;
        while (ride.isOnZipline() && steps < 5) {
            w.Step();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
    }
}

// Two rides one after the other (z 0-20 and 30-60), each offered by a volume of its own.
struct TwoRides : ZiplineWorld {
    ZiplineMovement& first = Ride({0.f, 3.f, 0.f}, {0.f, 3.f, 20.f});
    ZiplineMovement& second = Ride({0.f, 3.f, 30.f}, {0.f, 3.f, 60.f});
    ZipMovement& footA = Foot("FootA", first);
    ZipMovement& footB = Foot("FootB", second);
    TwoRides() { Init(); }
};

TEST(ZiplineTest, SecondVolumeRebindsTheButton) {
    TwoRides w;
    ZiplineMovement &first = w.first, &second = w.second;
    ZipMovement &footA = w.footA, &footB = w.footB;
    footA.OnTriggerEnter(w.Capsule());
    EXPECT_TRUE(w.ui->ziplineBtn->activeSelf());
    footA.OnTriggerExit(w.Capsule());
    EXPECT_FALSE(w.ui->ziplineBtn->activeSelf());
    footB.OnTriggerEnter(w.Capsule());
    w.button->Press();
    EXPECT_FALSE(first.isOnZipline());
    EXPECT_TRUE(second.isOnZipline());
    EXPECT_FLOAT_EQ(w.position().z, 30.f);
}

TEST(ZiplineTest, AVolumeEnteredAgainBindsItsOwnRideOnce) {
    // Each ride keeps one listener and hands the same one to the button every time it binds.
    TwoRides w;
    ZiplineMovement &first = w.first, &second = w.second;
    ZipMovement &footA = w.footA, &footB = w.footB;
    footA.OnTriggerEnter(w.Capsule());
    footA.OnTriggerExit(w.Capsule());
    footB.OnTriggerEnter(w.Capsule());
    footB.OnTriggerExit(w.Capsule());
    footA.OnTriggerEnter(w.Capsule());
    footA.OnTriggerEnter(w.Capsule());
    EXPECT_EQ(w.button->onClick.listenerCount(), 1u);
    w.button->Press();
    EXPECT_TRUE(first.isOnZipline());
    EXPECT_FALSE(second.isOnZipline());
    EXPECT_FLOAT_EQ(w.position().z, 0.f);
}

// A zipline foot in a level without the in-level UI, or without its button, binds and shows nothing.
TEST(ZiplineTest, WithoutTheButtonAZiplineFootDoesNothing) {
    ZiplineWorld w;
    ZiplineMovement& ride = w.Ride({0.f, 3.f, 0.f}, {0.f, 3.f, 20.f});
    ZipMovement& foot = w.Foot("Foot", ride);
    w.Init();
    w.ui->ziplineBtn = nullptr;
    foot.OnTriggerEnter(w.Capsule());
    w.e.Destroy(w.ui->gameObject());
    w.e.Tick();
    foot.OnTriggerEnter(w.Capsule());
    foot.OnTriggerExit(w.Capsule());
    EXPECT_FALSE(ride.isOnZipline());
}

}  // namespace
}  // namespace gameplay::testing
