// The course volumes acting on the player's runner and on opponents.
#include <gtest/gtest.h>

#include <utility>

#include "engine/physics/Physics.h"
#include "engine/present/Text.h"
#include "gameplay/BreakGlass.h"
#include "gameplay/Obstacles.h"
#include "gameplay/OpponentRig.h"
#include "gameplay/TimeScalTrigger.h"
#include "gameplay/TutorialLevels.h"
#include "menus/SoundManager.h"

namespace gameplay::testing {
namespace {

using Type = Obstacles::ObstaclesTypes;

// Fires the trigger callbacks of course volumes by hand, passing in a runner's or opponent's
// capsule, and compares the speeds, jump strength, effects and time scale before and after.
// VolumeWorld is a runner world with the race already started, plus helpers that make a volume and
// find a capsule. The hint test needs no runner and builds its own engine. The glass test instead
// lets the simulation run, so the runner's own movement has to set off the pane.
struct VolumeWorld : RunnerWorld {
    VolumeWorld() : RunnerWorld({.raceStarted = true}) {}
    // The object gets no position or collider here, because the tests call its callbacks directly.
    // The engine owns it, so the reference must not outlive the world.
    Obstacles& Volume(Type type) {
        auto& o = e.CreateObject("Obstacle").AddComponent<Obstacles>();
        o.obstaclesType = type;
        return o;
    }
    // The lookup result is dereferenced unchecked, so the component's object must carry a
    // CapsuleCollider.
    engine::Collider& Capsule(engine::Component& c) {
        return *c.gameObject().GetComponent<engine::CapsuleCollider>();
    }
};

TEST(ObstaclesTest, BoosterTotalsForTheThreeCases) {
    struct Case {
        const char* name;
        bool grounded;
        float startAboveDefault;
        float forward, jump, animation;
    } cases[] = {
        {"airborne", false, 0.f, 2.7f, 10.5f, 0.18f},
        {"grounded and fast", true, 2.5f, 3.7f, 5.5f, 0.18f},
        {"grounded, exactly at the fast boost's threshold", true, 2.1f, 1.4f, 1.0f, 0.12f},
        {"grounded otherwise", true, 0.f, 1.4f, 1.0f, 0.12f},
    };
    // Each case gets a fresh world, since a booster's gains stay on the runner. The row at 2.1
    // above the default speed gains the same 1.4 as the row at the default, so the fast boost
    // needs strictly more than 2.1. From 2.5 above, the runner ends 6.2 above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VolumeWorld w;
        w.Init();
        Obstacles& booster = w.Volume(Type::Booster);
        PlayerScript& r = *w.runner;
        r.canMove = false;  // keep it standing
        r.forwardMoveSpeed = r.defaultForwardMoveSpeed + c.startAboveDefault;
        r.grounded = c.grounded;
        float speed = r.forwardMoveSpeed, jump = r.jumpStrength, anim = w.animator->speed;
        booster.OnTriggerEnter(w.Capsule(r));
        EXPECT_NEAR(r.forwardMoveSpeed - speed, c.forward, 1e-4f);
        EXPECT_NEAR(r.jumpStrength - jump, c.jump, 1e-4f);
        EXPECT_NEAR(w.animator->speed - anim, c.animation, 1e-4f);
        EXPECT_FALSE(r.CanJump());  // the jump started
    }
}

TEST(ObstaclesTest, SideBoosterPassesTheCapOnceThenOnlyPlaysEffects) {
    VolumeWorld w;
    w.Init();
    PlayerScript& r = *w.runner;
    Obstacles& strip = w.Volume(Type::SideBooster);
    float base = r.defaultForwardMoveSpeed, jump = r.jumpStrength;
    // At 3.9 above the default the first entry still adds its full 1.5, ending at 5.4, and the
    // second adds nothing. The cap therefore decides whether speed is gained at all and does not
    // clamp the result.
    r.forwardMoveSpeed = base + 3.9f;
    strip.OnTriggerEnter(w.Capsule(r));
    // The base step and the strip's own: 0.7 + 0.8.
    EXPECT_NEAR(r.forwardMoveSpeed, base + 5.4f, 1e-4f);
    EXPECT_NEAR(r.jumpStrength, jump + 0.5f, 1e-4f);
    // Read after the first entry, so the 50 extra particles below belong to the second entry
    // alone.
    int particles = r.speedEffect->main.maxParticles;
    strip.OnTriggerEnter(w.Capsule(r));
    EXPECT_NEAR(r.forwardMoveSpeed, base + 5.4f, 1e-4f);
    EXPECT_EQ(r.speedEffect->main.maxParticles, particles + 50);
    EXPECT_TRUE(r.trailEffect->gameObject().activeSelf());
}

TEST(ObstaclesTest, TheTrailShowsFromFiveAndAHalfUnitsASecond) {
    // The speed on entry decides: if the strip's own 1.5 counted first, 5.49 would already be past
    // the limit.
    for (auto [speed, shows] : {std::pair{5.49f, false}, std::pair{5.5f, true}}) {
        SCOPED_TRACE(speed);
        VolumeWorld w;
        w.Init();
        PlayerScript& r = *w.runner;
        r.canMove = false;
        // Switched off first, so a trail seen afterwards can only come from this entry.
        r.trailEffect->gameObject().SetActive(false);
        r.forwardMoveSpeed = speed;
        w.Volume(Type::SideBooster).OnTriggerEnter(w.Capsule(r));
        EXPECT_EQ(r.trailEffect->gameObject().activeSelf(), shows);
    }
}

TEST(ObstaclesTest, PausedEntryPlaysEffectsAndSoundButDoesNotSpeedUp) {
    VolumeWorld w;
    engine::GameObject& soundObject = w.e.CreateObject("Sounds");
    auto& sounds = soundObject.AddComponent<menus::SoundManager>();
    auto& boost = soundObject.AddComponent<engine::AudioSource>();
    boost.clip = Clip("boost", 0.5f);
    sounds.audioSource[menus::SoundManager::Boost] = &boost;
    w.Init();
    PlayerScript& r = *w.runner;
    w.game->gamePaused = true;
    float speed = r.forwardMoveSpeed, jump = r.jumpStrength;
    // No frame runs between this entry and the checks, so the half-second clip cannot have ended
    // before isPlaying is read.
    w.Volume(Type::JumpOver).OnTriggerEnter(w.Capsule(r));
    EXPECT_EQ(r.forwardMoveSpeed, speed);
    EXPECT_EQ(r.jumpStrength, jump);
    EXPECT_TRUE(r.speedEffect->isPlaying());
    EXPECT_TRUE(boost.isPlaying());
    EXPECT_FALSE(r.CanJump());  // the obstacle jump still started
}

TEST(ObstaclesTest, OpponentOnLongSlideIsUntouchedWhileThePlayerSlides) {
    VolumeWorld w;
    Enemy& enemy = MakeOpponent(w.e, {3.f, 0.f, 0.f});
    w.Init();
    Obstacles& slide = w.Volume(Type::LongSlide);
    float speed = enemy.forwardMoveSpeed, jump = enemy.jumpStrength, anim = enemy.playerAnimator->speed;
    slide.OnTriggerEnter(w.Capsule(enemy));
    EXPECT_EQ(enemy.forwardMoveSpeed, speed);
    EXPECT_EQ(enemy.jumpStrength, jump);
    EXPECT_EQ(enemy.playerAnimator->speed, anim);
    EXPECT_TRUE(enemy.CanSlide());
    // The same volume still starts the player's slide, which shows that the opponent's entry did
    // not use it up.
    slide.OnTriggerEnter(w.Capsule(*w.runner));
    EXPECT_FALSE(w.runner->CanSlide());
}

TEST(TutorialLevelsTest, UnknownNumberSlidesInWithThePreviousText) {
    engine::Engine e;
    engine::GameObject& panel = e.CreateObject("Hint");
    auto& animator = panel.AddComponent<engine::Animator>();
    animator.SetController(engine::AnimatorController::UiPanel());
    auto& text = panel.AddComponent<engine::Text>();
    text.text = "Auto Climb";
    engine::GameObject& runner = e.CreateObject("Player");
    // The tag and a capsule are enough to set off the hint; the object has no runner component.
    runner.tag = "Player";
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    auto& hint = e.CreateObject("Volume").AddComponent<TutorialLevels>();
    hint.textAnimator = &animator;
    hint.text = &text;
    // One past the last hint, 8, so no text belongs to it and the panel must keep what it already
    // shows.
    hint.tutorialNo = 9;
    hint.OnTriggerEnter(capsule);
    EXPECT_TRUE(animator.IsTriggerSet("SlideIn"));
    EXPECT_EQ(text.text, "Auto Climb");
    hint.tutorialNo = 4;
    hint.OnTriggerEnter(capsule);
    EXPECT_EQ(text.text, "Auto Wall Run");
    // The first and the last hint, and a negative number (which keeps the text).
    for (auto [number, shown] : {std::pair{0, "Auto Jump"}, std::pair{8, "Upgrade your character"},
                                 std::pair{-1, "Upgrade your character"}}) {
        // The order of the numbers matters: -1 comes right after 8, so the text it keeps is the
        // one 8 has just set.
        hint.tutorialNo = number;
        hint.OnTriggerEnter(capsule);
        EXPECT_EQ(text.text, shown) << number;
    }
}

TEST(TimeScalTriggerTest, OpponentLeavingFirstSpendsIt) {
    VolumeWorld w;
    Enemy& enemy = MakeOpponent(w.e, {3.f, 0.f, 0.f});
    engine::GameObject& volume = w.e.CreateObject("SlowMotion");
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    auto& slow = volume.AddComponent<TimeScalTrigger>();
    w.e.Tick();
    slow.OnTriggerEnter(w.Capsule(enemy));
    EXPECT_EQ(w.e.timeScale(), 1.f);  // opponents do not slow time
    // The opponent's entry left the scale at 1, so without this the check after the exit would
    // pass even if leaving did nothing.
    w.e.SetTimeScale(0.3f);           // as if the player had slowed it
    slow.OnTriggerExit(w.Capsule(enemy));
    EXPECT_EQ(w.e.timeScale(), 1.f);
    // With its collider off, the volume can no longer be triggered by a player who arrives later.
    EXPECT_FALSE(box.enabled());
}

TEST(BreakGlassTest, PiecesFallOnlyAfterThePlayerEntersAndThePaneReactsOnce) {
    VolumeWorld w;
    // The pieces are put on layer 11, so they fall without colliding with anything on layer 9.
    engine::Physics::IgnoreLayerCollision(11, 9);
    w.sound->glassBreakSound = Clip("glass", 5.f);  // still playing when counted
    engine::GameObject& pane = w.e.CreateObject("Pane");
    pane.transform().SetPosition({0.f, 1.f, 6.f});
    // Centred on the pane, the volume spans z from 5 to 7, which is why a runner past z = 8 has
    // gone right through.
    auto& volume = pane.AddComponent<engine::BoxCollider>(engine::Vec3(0.f), engine::Vec3(4.f, 2.f, 2.f));
    volume.SetIsTrigger(true);
    auto& glass = pane.AddComponent<BreakGlass>();
    std::vector<engine::Rigidbody*> pieces;
    for (float x : {-1.f, 1.f}) {
        engine::GameObject& piece = w.e.CreateObject("Piece");
        piece.layer = 11;
        piece.transform().SetPosition({x, 1.5f, 6.f});
        piece.AddComponent<engine::BoxCollider>(engine::Vec3(0.f), engine::Vec3(1.f, 1.f, 0.05f));
        pieces.push_back(&piece.AddComponent<engine::Rigidbody>());
        pieces.back()->SetSleepThreshold(0.2f);
        // The pane must know its pieces before the world starts, because the first checks expect
        // them to be held still and out of the physics from then on.
        glass.rigid.emplace_back(pieces.back());
    }
    // True only when both body and collider are enabled, so expecting false is met as soon as
    // either is off.
    auto inPhysics = [](engine::Rigidbody* p) {
        return p->enabled() && p->gameObject().GetComponent<engine::BoxCollider>()->enabled();
    };
    // Holds the runner back during the first half second, long enough for a piece that was not
    // held to drop by about 1.2 units under normal gravity.
    w.runner->canMove = false;
    w.Init();
    w.e.RunSeconds(0.5f);
    for (auto* p : pieces) {
        EXPECT_FLOAT_EQ(p->position().y, 1.5f);
        EXPECT_TRUE(p->isKinematic());
        EXPECT_FALSE(inPhysics(p)) << "an unbroken pane's pieces touch nothing";
    }
    EXPECT_FALSE(glass.broken());
    w.runner->canMove = true;
    w.e.RunSeconds(2.f);  // at 7 m/s the runner passes through and beyond the pane
    // Asserted rather than expected, since the checks below mean nothing if the runner never got
    // past the pane.
    ASSERT_GT(w.position().z, 8.f);
    for (auto* p : pieces) {
        EXPECT_LT(p->position().y, 1.f);
        EXPECT_FALSE(p->isKinematic());
    }
    EXPECT_EQ(w.OneShotsOf(w.sound->glassBreakSound), 1);
    EXPECT_FALSE(volume.enabled());
    EXPECT_TRUE(glass.broken());
    // On the floor they came to rest and left the physics, and they stay where they lie.
    std::vector<engine::Vec3> restingAt;
    for (auto* p : pieces) {
        EXPECT_FALSE(inPhysics(p));
        restingAt.push_back(p->gameObject().transform().position());
    }
    w.e.RunSeconds(1.f);
    // Compared exactly, without a tolerance: a piece that has left the physics must not drift at
    // all during the extra second.
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->gameObject().transform().position(), restingAt[i]);
}

}  // namespace
}  // namespace gameplay::testing
