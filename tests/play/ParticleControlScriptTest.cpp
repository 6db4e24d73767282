// The end window's coin burst: a third of the reward flies from the middle of the screen to the
// gold counter and fades there.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/RectTransform.h"
#include "play/ParticleControlScript.h"

namespace play {
namespace {

// Stops after 600 frames at the latest, so a routine that never ends fails the caller's
// expectation instead of hanging the test.
bool RunUntilFinished(engine::Engine& e, const ParticleControlScript& fly) {
    for (int frame = 0; frame < 600 && !fly.finished(); ++frame) e.Tick();
    return fly.finished();
}

TEST(ParticleControlScriptTest, TheCoinsFlyToTheCounterFadeAndTheRoutineFinishes) {
    // With 0 coins there are no particles, so the loop over them checks nothing, but the routine
    // must still end and log.
    for (int coins : {40, 0}) {
        engine::Engine e;
        engine::LogCapture log;
        engine::GameObject& counter = e.CreateObject("Counter");
        auto& target = counter.AddComponent<engine::RectTransform>();
        target.anchorMin = target.anchorMax = {1.f, 1.f};
        target.anchoredPosition = {-200.f, -60.f};
        target.sizeDelta = {300.f, 100.f};
        engine::GameObject& burst = e.CreateObject("CoinExplosion");
        // Stays inactive during setup, so activation finds pTime, reachPos and coinsCount already
        // filled in.
        burst.SetActive(false);
        auto& ps = burst.AddComponent<engine::ParticleSystem>();
        ps.main.loop = false;
        ps.main.duration = 1.f;
        // Outlasts the 1.05 + 0.6 seconds run before the particles are inspected, so none has
        // expired by then.
        ps.main.startLifetime = 3.f;
        ps.main.startSpeed = 100.f;
        ps.main.maxParticles = 100;
        // No steady emission: the count checked below comes from the script's burst alone.
        ps.emission.rateOverTime = 0.f;
        auto& fly = burst.AddComponent<ParticleControlScript>();
        fly.pTime = 0.5f;
        fly.reachPos = &target;
        fly.coinsCount = coins;
        burst.SetActive(true);
        // No position was set here, so activation itself must have put the burst at the middle of
        // a 1920 by 1080 screen.
        EXPECT_EQ(burst.transform().position(), engine::Vec3(960.f, 540.f, 0.f));
        e.RunSeconds(1.05f);
        EXPECT_EQ(ps.particleCount(), coins);
        e.RunSeconds(0.6f);  // the flight takes pTime
        engine::Vec2 goal = target.GetWorldRect().center();
        for (const engine::Particle& p : ps.particles()) {
            EXPECT_NEAR(p.position.x, goal.x, 0.01f);
            EXPECT_NEAR(p.position.y, goal.y, 0.01f);
            EXPECT_EQ(p.startColor.a, 0.f);
        }
        EXPECT_TRUE(RunUntilFinished(e, fly));
        EXPECT_TRUE(log.Contains("Finished"));
    }
}

}  // namespace
}  // namespace play
