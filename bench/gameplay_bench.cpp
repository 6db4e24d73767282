// The runner's per-step and per-frame work in the test arena and its heap traffic in steady state:
// the physics-step part (five rays, the state checks and the auto movement) and the look-ahead ray
// of each frame. Routines that the checks start take their frames from the routine pool, which
// must not grow either.
#include <benchmark/benchmark.h>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "gameplay/PlayerScript.h"
#include "support/CountingAllocator.h"

namespace {

using engine::Vec3;

struct ArenaRunner {
    engine::Engine e;
    gameplay::PlayerScript* runner = nullptr;

    ArenaRunner() {
        engine::Log::SetConsole(false);
        content::RegisterScenes(e);
        e.LoadSceneImmediate("arena");
        runner = e.FindObjectOfType<gameplay::PlayerScript>();
        e.RunSeconds(1.5f);  // initialized, released and running on the start roof
    }
};

// Every this many steps a frame runs (untimed, uncounted): the scheduler drops the ended
// routines' slots once per frame, as it does in play.
constexpr long long kStepsPerFrame = 8;

void Report(benchmark::State& state, std::size_t allocs, std::size_t poolBefore, long long steps) {
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.counters["pool_blocks_added"] =
        static_cast<double>(engine::routine_pool::BlocksReserved() - poolBefore);
}

// Runs a frame outside the measurement, keeping the runner where the benchmark wants it.
void FrameBetween(benchmark::State& state, ArenaRunner& a, engine::Vec3 spot) {
    state.PauseTiming();
    a.e.Tick();
    a.runner->transform().SetPosition(spot);
    state.ResumeTiming();
}

// One physics step of the runner on the start roof: front, top, ground and both wall rays, the
// landing routine started (and ended by its gate) on every grounded step, footsteps, the auto
// move and the lean. The runner is put back on the same spot before each step.
void BM_RunnerFixedStep(benchmark::State& state) {
    ArenaRunner a;
    engine::Transform& t = a.runner->transform();
    Vec3 spot = t.position();
    for (int warm = 0; warm < 400; ++warm) {
        t.SetPosition(spot);
        a.runner->FixedUpdate();
        if (warm % kStepsPerFrame == 0) a.e.Tick();
    }
    a.e.Tick();
    std::size_t allocs = 0, pool = engine::routine_pool::BlocksReserved();
    long long steps = 0;
    for (auto _ : state) {
        t.SetPosition(spot);
        std::size_t before = bench::AllocationCount();
        a.runner->FixedUpdate();
        allocs += bench::AllocationCount() - before;
        if (++steps % kStepsPerFrame == 0) FrameBetween(state, a, spot);
    }
    if (!a.runner->grounded) state.SkipWithError("the runner is not on the roof");
    Report(state, allocs, pool, steps);
}
BENCHMARK(BM_RunnerFixedStep);

// The look-ahead of one frame, 2 m before the wall, grounded: the ray hits and a jump is started
// on every frame; one acts whenever the last one's 0.1 s are over, the others end on their gate.
void BM_RunnerLookAhead(benchmark::State& state) {
    ArenaRunner a;
    Vec3 spot{0.f, 0.9f, 28.5f};
    a.runner->canMove = false;  // stays at the spot between the measured calls
    a.runner->transform().SetPosition(spot);
    a.e.Tick();
    a.runner->grounded = true;
    a.runner->Update();
    if (a.runner->CanJump()) state.SkipWithError("the look-ahead did not jump");
    for (int warm = 0; warm < 400; ++warm) {  // a few seconds: overlapping jump voices and all
        a.runner->grounded = true;
        a.runner->Update();
        if (warm % kStepsPerFrame == 0) {
            a.e.Tick();
            a.runner->transform().SetPosition(spot);
        }
    }
    a.e.Tick();
    a.runner->transform().SetPosition(spot);
    std::size_t allocs = 0, pool = engine::routine_pool::BlocksReserved();
    long long frames = 0;
    for (auto _ : state) {
        a.runner->grounded = true;
        std::size_t before = bench::AllocationCount();
        a.runner->Update();
        allocs += bench::AllocationCount() - before;
        if (++frames % kStepsPerFrame == 0) FrameBetween(state, a, spot);
    }
    Report(state, allocs, pool, frames);
}
BENCHMARK(BM_RunnerLookAhead);

// A whole headless frame of the arena while the runner runs down the start roof (fixed steps
// with the physics world, updates, routines, the UI and the camera), for scale.
void BM_ArenaFrame(benchmark::State& state) {
    ArenaRunner a;
    engine::Transform& t = a.runner->transform();
    Vec3 spot = t.position();
    long long frames = 0;
    std::size_t allocs = bench::AllocationCount(), pool = engine::routine_pool::BlocksReserved();
    for (auto _ : state) {
        if (t.position().z > 20.f) {
            state.PauseTiming();
            t.SetPosition(spot);
            a.e.Tick();
            state.ResumeTiming();
        }
        a.e.Tick();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(frames);
    state.counters["pool_blocks_added"] = static_cast<double>(engine::routine_pool::BlocksReserved() - pool);
}
BENCHMARK(BM_ArenaFrame);

}  // namespace

BENCHMARK_MAIN();
