// The opponent's air steering, its wall rule and its pass-through after a first contact.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "gameplay/OpponentRig.h"

namespace gameplay::testing {
namespace {

struct OpponentWorld {
    engine::Engine e{engine::EngineOptions{.frameDt = 0.02}};
    Enemy* enemy = nullptr;
    explicit OpponentWorld(engine::Vec3 feet = {0.f, 0.f, 0.f}) {
        engine::LayerMask::SetLayerName(kEnvironment, "environment");
        enemy = &MakeOpponent(e, feet);
        enemy->smoothTranslation = 1.f;
        e.Tick();
    }
    engine::GameObject& Box(engine::Vec3 center, engine::Vec3 size) {
        engine::GameObject& o = e.CreateObject("Box");
        o.layer = kEnvironment;
        o.transform().SetPosition(center);
        o.AddComponent<engine::BoxCollider>(engine::Vec3(0.f), size);
        return o;
    }
};

TEST(EnemySteeringTest, PlatformWithinOneUnitGivesNoPush) {
    OpponentWorld w;
    engine::Vec3 at = w.enemy->transform().position();
    engine::Vec3 push = w.enemy->SteerToward(at + engine::Vec3(0.8f, 0.f, 5.f), 0.02f);
    EXPECT_EQ(push, engine::Vec3(0.f));
    // The dead band holds up to exactly one unit either side; beyond it the push is toward the side.
    struct Case {
        float x;
        int side;
    } cases[] = {{1.f, 0}, {-1.f, 0}, {1.2f, 1}, {-1.2f, -1}};
    for (const Case& c : cases) {
        float x = w.enemy->SteerToward(at + engine::Vec3(c.x, 0.f, 5.f), 0.02f).x;
        EXPECT_EQ((x > 0.f) - (x < 0.f), c.side) << c.x;
    }
}

// An opponent that starts free runs (and shows it in its animation); one the level controller holds
// at its start stands still.
TEST(EnemyTest, OnlyAFreeOpponentRunsFromTheStart) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "free");
        engine::Engine e{engine::EngineOptions{.frameDt = 0.02}};
        engine::LayerMask::SetLayerName(kEnvironment, "environment");
        engine::GameObject& floor = e.CreateObject("Floor");
        floor.layer = kEnvironment;
        floor.transform().SetPosition({0.f, -0.5f, 0.f});
        floor.AddComponent<engine::BoxCollider>(engine::Vec3(0.f), engine::Vec3(10.f, 1.f, 60.f));
        Enemy& enemy = MakeOpponent(e, {0.f, 0.f, 0.f});
        enemy.canMove = !held;
        e.Tick();
        EXPECT_EQ(enemy.playerAnimator->GetBool(runner_animation::CanRun), !held);
        float z = enemy.transform().position().z;
        e.RunSeconds(0.5f);
        EXPECT_NEAR(enemy.transform().position().z - z, held ? 0.f : 7.f * 0.5f, 0.2f);
    }
}

TEST(EnemySteeringTest, PushGrowsWithDistanceAndJumpStrengthAndSideSpeedIsClamped) {
    OpponentWorld w;
    Enemy& enemy = *w.enemy;
    enemy.jumpStrength = 8.f;
    engine::Vec3 at = enemy.transform().position();
    engine::Vec3 platform = at + engine::Vec3(-3.f, 0.f, std::sqrt(91.f));  // 10 units away
    engine::Vec3 push = enemy.SteerToward(platform, 0.02f);
    EXPECT_NEAR(push.x, -1.6f, 1e-4f);
    EXPECT_NEAR(push.y, 0.f, 1e-6f);
    EXPECT_NEAR(push.z, 0.f, 1e-6f);

    enemy.playerRigidbody->SetVelocity({-6.f, 0.f, 0.f});
    enemy.SteerToward(platform, 0.02f);
    EXPECT_FLOAT_EQ(enemy.playerRigidbody->velocity().x, -4.f);
}

TEST(EnemyTest, AirborneOnAWallSinksAtMostThreeUnitsPerSecond) {
    OpponentWorld w({0.f, 5.f, 0.f});
    w.Box({0.4f, 6.f, 0.f}, {0.2f, 4.f, 4.f});  // inner face at x = 0.3, touching the runner's right
    engine::Physics::SyncTransforms();
    w.enemy->playerRigidbody->SetVelocity({0.f, -5.f, 0.f});
    w.enemy->CheckPlayerState();
    EXPECT_TRUE(w.enemy->onRightWall);
    EXPECT_FALSE(w.enemy->grounded);
    EXPECT_FLOAT_EQ(w.enemy->playerRigidbody->velocity().y, -3.f);
    EXPECT_TRUE(w.enemy->playerAnimator->GetBool(runner_animation::RightWall));

    // Away from the wall both the flag and the animator's parameter drop again.
    w.enemy->transform().SetPosition({-5.f, 5.f + kHalfHeight, 0.f});
    engine::Physics::SyncTransforms();
    w.enemy->CheckPlayerState();
    EXPECT_FALSE(w.enemy->onRightWall);
    EXPECT_FALSE(w.enemy->playerAnimator->GetBool(runner_animation::RightWall));
}

// Until its first physics step has sensed anything, a runner stands on nothing and beside no wall
// (and an opponent may not steer).
TEST(EnemyTest, BeforeItsFirstStepARunnerHasSensedNothing) {
    engine::Engine e{engine::EngineOptions{.frameDt = 0.02}};
    const Enemy& fresh = MakeOpponent(e, {0.f, 0.f, 0.f});
    for (bool flag : {fresh.grounded, fresh.onFrontWall, fresh.onFrontWallSecondary, fresh.onLeftWall,
                      fresh.onRightWall, fresh.canNavigate})
        EXPECT_FALSE(flag);
}

// Each sensing ray of either runner reaches 0.35 from its marker and no farther: the foot and head
// rays ahead (markers 0.1 inside the capsule's ends), the side rays from the centre and the ground
// ray down from the foot marker (so a floor 0.25 below the feet). Missing markers sense nothing.
TEST(RunnerSensingTest, EachRayReachesItsLengthAndNoFarther) {
    struct Sensed {
        bool front, top, left, right, ground;
        bool operator==(const Sensed&) const = default;
    };
    struct Case {
        const char* what;
        engine::Vec3 center, size;  // the box, from the runner's feet
        bool markers;
        Sensed sensed;
    } cases[] = {
        {"tall wall ahead at 0.34",
         {0.f, 1.f, 0.84f},
         {2.f, 4.f, 1.f},
         true,
         {true, true, false, false, false}},
        {"tall wall ahead at exactly 0.35",
         {0.f, 1.f, 0.7f},
         {2.f, 4.f, 0.7f},
         true,
         {true, true, false, false, false}},
        {"tall wall ahead at 0.36", {0.f, 1.f, 0.86f}, {2.f, 4.f, 1.f}, true, {}},
        {"low wall ahead at 0.34",
         {0.f, -0.3f, 0.84f},
         {2.f, 1.f, 1.f},
         true,
         {true, false, false, false, false}},
        {"left wall at 0.34", {-0.84f, 1.f, 0.f}, {1.f, 4.f, 2.f}, true, {false, false, true, false, false}},
        {"left wall at 0.36", {-0.86f, 1.f, 0.f}, {1.f, 4.f, 2.f}, true, {}},
        {"right wall at 0.34", {0.84f, 1.f, 0.f}, {1.f, 4.f, 2.f}, true, {false, false, false, true, false}},
        {"right wall at 0.36", {0.86f, 1.f, 0.f}, {1.f, 4.f, 2.f}, true, {}},
        {"floor 0.24 below the feet",
         {0.f, -0.74f, 0.f},
         {2.f, 1.f, 2.f},
         true,
         {false, false, false, false, true}},
        {"floor 0.26 below the feet", {0.f, -0.76f, 0.f}, {2.f, 1.f, 2.f}, true, {}},
        {"no markers on a floor 0.24 below", {0.f, -0.74f, 0.f}, {2.f, 1.f, 2.f}, false, {}},
    };
    for (const Case& c : cases) {
        for (bool opponent : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << (opponent ? ", opponent" : ", player"));
            constexpr engine::Vec3 kFeet{0.f, 5.f, 0.f};
            RunnerWorld w({.floor = false, .feet = kFeet});
            RunnerBody* runner = w.runner;
            if (opponent) {
                w.runner->gameObject().SetActive(false);
                runner = &MakeOpponent(w.e, kFeet);
            }
            if (!c.markers) {
                runner->raycastPositionTop = nullptr;
                if (opponent)
                    static_cast<Enemy*>(runner)->forwarRaycastPosition = nullptr;
                else
                    w.runner->raycastPositionBottom = nullptr;
            }
            w.e.Tick();
            w.Box(kFeet + c.center, c.size);
            runner->transform().SetPosition(kFeet + engine::Vec3(0.f, kHalfHeight, 0.f));
            engine::Physics::SyncTransforms();
            if (opponent)
                static_cast<Enemy*>(runner)->CheckPlayerState();
            else
                w.runner->CheckPlayerStateAuto();
            Sensed seen{runner->onFrontWall, runner->onFrontWallSecondary, runner->onLeftWall,
                        runner->onRightWall, runner->grounded};
            EXPECT_EQ(seen, c.sensed) << seen.front << seen.top << seen.left << seen.right << seen.ground;
        }
    }
}

class ContactCounter : public engine::Component {
public:
    int contacts = 0;  // with opponents
    void OnCollisionEnter(const engine::Collision& c) override {
        if (c.gameObject && c.gameObject->CompareTag("Enemy")) ++contacts;
    }
};

TEST(EnemyTest, FirstContactWithARunnerCollidesLaterOnesPassThrough) {
    OpponentWorld w;
    w.Box({0.f, -0.5f, 0.f}, {10.f, 1.f, 60.f});
    engine::GameObject& other = w.e.CreateObject("Player");
    other.tag = "Player";
    other.layer = 9;
    other.transform().SetPosition({0.f, kHalfHeight, 3.f});
    other.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    other.AddComponent<engine::CapsuleCollider>(engine::Vec3(0.f), 0.3f, 1.8f);
    auto& counter = other.AddComponent<ContactCounter>();
    w.e.RunSeconds(3.f);  // the opponent runs at 7 units per second into and through the other runner
    EXPECT_EQ(counter.contacts, 1);
    EXPECT_GT(w.enemy->transform().position().z, other.transform().position().z + 5.f);
}

}  // namespace
}  // namespace gameplay::testing
