/*
 * Checks the particle system by running whole engines frame by frame and reading back particle
 * counts, lifetimes and positions. A shared helper builds an effect that emits nothing until a
 * test sets bursts or a rate and calls Play. Comparisons between runs use a fresh engine for each
 * run, so no state carries over. The timings assume 60 frames a second: a rate of 600 gives 10
 * particles a frame.
 */
#include "engine/present/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The engine owns the returned component, so the reference must not outlive it. With the rate at
// zero, a test's particle counts come only from what it adds itself.
ParticleSystem& MakeEffect(Engine& engine, const char* name = "effect", Transform* parent = nullptr) {
    auto& ps = engine.CreateObject(name, parent).AddComponent<ParticleSystem>();
    ps.main.startLifetime = MinMax(1.f, 2.f);
    ps.main.startSpeed = MinMax(2.f, 4.f);
    ps.main.gravityModifier = 1.f;
    ps.emission.rateOverTime = 0.f;
    return ps;
}

std::vector<Particle> RunBurst(uint64_t seed) {
    EngineOptions options;
    options.seed = seed;
    Engine engine(options);
    ParticleSystem& ps = MakeEffect(engine);
    ps.emission.SetBursts({{0.f, 30}});
    ps.Play();
    // About 0.33 s passes, less than the shortest lifetime of 1 s, so the whole burst is still
    // alive when it is copied out.
    engine.RunFrames(20);
    std::vector<Particle> out;
    // The particles are copied because the engine, and the system with it, is destroyed on return.
    ps.GetParticles(out);
    return out;
}

// Comparing the vectors' bytes is stricter than ==: even 0 and -0 count as different, so a repeat
// has to follow exactly the same arithmetic.
bool SameBits(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].position, &b[i].position, sizeof(Vec3)) != 0 ||
            std::memcmp(&a[i].velocity, &b[i].velocity, sizeof(Vec3)) != 0 ||
            a[i].remainingLifetime != b[i].remainingLifetime)
            return false;
    return true;
}

TEST(ParticleSystemTest, BurstIsRepeatableForASeedAndDiffersForAnother) {
    std::vector<Particle> first = RunBurst(7), again = RunBurst(7), other = RunBurst(8);
    ASSERT_EQ(first.size(), 30u);
    EXPECT_TRUE(SameBits(first, again));
    EXPECT_FALSE(SameBits(first, other));
    EXPECT_LT(first[0].remainingLifetime, first[0].startLifetime);  // they have aged and moved
    EXPECT_NE(first[0].position, Vec3(0.f));
}

// Unseen frames (a run without a window) skip the motion only: each frame the same particles are
// alive with the same lifetimes, and the system stops on the same frame, for every shape.
TEST(ParticleSystemTest, UnseenFramesAgeTheSameParticlesWithoutMovingThem) {
    // The lifetimes of all frames run together in one list; the counts, one per frame, tell where
    // each frame's share ends.
    struct Timeline {
        std::vector<int> counts;
        std::vector<float> lifetimes;
        std::vector<bool> playing;
        std::vector<Particle> last;
    };
    auto run = [](ShapeType shape, bool unseen) {
        EngineOptions options;
        options.framesUnseen = unseen;
        Engine engine(options);
        ParticleSystem& ps = MakeEffect(engine);
        ps.shape.shape = shape;
        ps.main.loop = false;
        ps.main.duration = 0.5f;
        ps.emission.rateOverTime = 40.f;
        ps.emission.SetBursts({{0.f, 10}});
        ps.Play();
        Timeline t;
        // 200 frames are about 3.3 s, while the last particle is gone by 2.5 s: 0.5 s of emission
        // plus the longest lifetime of 2 s.
        for (int frame = 0; frame < 200; ++frame) {
            engine.Tick();
            t.counts.push_back(ps.particleCount());
            t.playing.push_back(ps.isPlaying());
            for (const Particle& p : ps.particles()) t.lifetimes.push_back(p.remainingLifetime);
            // After 21 ticks, about 0.35 s, the opening burst is still alive in both runs, so the
            // first entries can be compared.
            if (frame == 20) ps.GetParticles(t.last);
        }
        return t;
    };
    for (ShapeType shape : {ShapeType::Point, ShapeType::Sphere, ShapeType::Cone}) {
        SCOPED_TRACE(static_cast<int>(shape));
        Timeline drawn = run(shape, false), unseen = run(shape, true);
        EXPECT_EQ(drawn.counts, unseen.counts);
        EXPECT_EQ(drawn.lifetimes, unseen.lifetimes);
        EXPECT_EQ(drawn.playing, unseen.playing);
        EXPECT_TRUE(drawn.playing.front());
        EXPECT_FALSE(drawn.playing.back());  // the run outlasts every particle
        ASSERT_FALSE(unseen.last.empty());
        EXPECT_NE(drawn.last[0].position, unseen.last[0].position);
    }
}

TEST(ParticleSystemTest, EffectsDoNotShiftTheGameRandomNumbersWhileTheyRun) {
    auto gameDraw = [](bool withEffect) {
        Engine engine;
        // The effect is created in both runs and only Play differs, so a changed number can come
        // only from the running particles.
        ParticleSystem& ps = MakeEffect(engine);
        ps.emission.rateOverTime = 100.f;
        if (withEffect) ps.Play();
        engine.RunFrames(30);
        return engine.random().Next();
    };
    EXPECT_EQ(gameDraw(true), gameDraw(false));
}

TEST(ParticleSystemTest, LimitStopAndClear) {
    Engine engine;
    ParticleSystem& parent = MakeEffect(engine, "speedEffect");
    ParticleSystem& child = MakeEffect(engine, "sparks", &parent.transform());
    parent.main.maxParticles = 25;
    // Ten seconds outlasts the test, so counts change through emission, the limit or clearing, not
    // through age.
    parent.main.startLifetime = 10.f;
    parent.emission.rateOverTime = 600.f;  // 10 per frame
    parent.emission.SetBursts({{0.f, 20}});
    child.emission.SetBursts({{0.f, 5}});
    child.main.startLifetime = 10.f;

    parent.Play();  // with children
    EXPECT_TRUE(child.isPlaying());
    engine.RunFrames(5);
    EXPECT_EQ(parent.particleCount(), 25);  // burst 20 + rate, capped
    EXPECT_EQ(child.particleCount(), 5);

    parent.Stop(false);  // stop emitting, particles live on, children untouched
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(parent.isEmitting());
    EXPECT_TRUE(child.isEmitting());
    engine.Tick();
    EXPECT_EQ(parent.particleCount(), 25);

    parent.Clear(false);
    EXPECT_EQ(parent.particleCount(), 0);
    // A system that no longer emits counts as playing while particles remain, so clearing them
    // stops it at once, without another tick.
    EXPECT_TRUE(parent.isStopped());
    EXPECT_EQ(child.particleCount(), 5);

    parent.Play();
    engine.Tick();
    parent.Stop(true, StopBehavior::StopEmittingAndClear);
    parent.main.maxParticles = 0;
    EXPECT_TRUE(parent.isStopped());
    EXPECT_TRUE(child.isStopped());
    EXPECT_EQ(child.particleCount(), 0);
    parent.Play();
    engine.RunFrames(5);
    EXPECT_EQ(parent.particleCount(), 0);  // a limit of 0 emits nothing
}

TEST(ParticleSystemTest, NonLoopingSystemStopsOnceItsParticlesDie) {
    Engine engine;
    ParticleSystem& ps = MakeEffect(engine);
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = 0.25f;
    // The second entry fires at 0.4 s and 0.45 s. The first three die at 0.25 s, so the system
    // must keep playing while empty until its duration is over.
    ps.emission.SetBursts({{0.f, 3}, {0.4f, 2, 2, 0.05f}});  // 3, then 2 twice
    ps.Play();
    engine.RunFrames(2);
    EXPECT_EQ(ps.particleCount(), 3);
    int most = 0;
    // The bound ends the loop even if the system never stops; the last particles die at about 0.7
    // s, near frame 42.
    for (int i = 0; i < 60 && ps.isPlaying(); ++i) {
        engine.Tick();
        most = std::max(most, ps.particleCount());
    }
    EXPECT_EQ(most, 4);  // the first three died before the later bursts came
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystemTest, SetParticlesWritesBackAndDropsSpentOnes) {
    Engine engine;
    ParticleSystem& ps = MakeEffect(engine);
    ps.main.startLifetime = 5.f;
    ps.main.simulationSpace = SimulationSpace::World;
    ps.emission.SetBursts({{0.f, 4}});
    ps.Play();
    engine.Tick();
    std::vector<Particle> live;
    ASSERT_EQ(ps.GetParticles(live), 4);
    live[1].position = {960.f, 540.f, 0.f};
    live[2].remainingLifetime = 0.f;  // spent
    live[3].startColor.a = 0.f;
    ps.SetParticles(live);
    // Dropping the spent entry moves the later one down: live[3] is now at index 2. Zero alpha
    // does not make a particle spent.
    ASSERT_EQ(ps.particleCount(), 3);
    EXPECT_EQ(ps.particles()[1].position, Vec3(960.f, 540.f, 0.f));
    EXPECT_EQ(ps.particles()[2].startColor.a, 0.f);

    Particle few[2];
    // Three particles are alive, but the copy ends at the array's size and the return value is the
    // number written.
    EXPECT_EQ(ps.GetParticles(few), 2);
}

}  // namespace
