// Frame cost of the engine core and its heap traffic in steady state.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/CountingAllocator.h"

namespace {

using namespace engine;

// Next to no work per callback, so the frame time is mostly the engine's own dispatch. Halving in
// FixedUpdate keeps the value bounded: with one call of each per frame it settles at 2 after
// Update (2 * 0.5 + 1).
class Busy : public Component {
public:
    float value = 0;
    void Update() override { value += 1.f; }
    void FixedUpdate() override { value *= 0.5f; }
};

class Waiter : public Component {
public:
    int finished = 0;
    // Suspends exactly once, so each routine costs one start, one wait and one resumption before
    // it ends.
    Routine WaitOneFrame() {
        co_await NextFrame{};
        ++finished;
    }
};

void BM_Frame1000Components(benchmark::State& state) {
    Log::SetConsole(false);
    Engine e;
    for (int i = 0; i < 1000; ++i) e.CreateObject("busy").AddComponent<Busy>();
    // Runs the first frames before the counter is read, which keeps their one-time allocations out
    // of the per-frame figure.
    e.RunFrames(10);
    std::size_t before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        e.Tick();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame1000Components);

// Each iteration starts 10,000 routines on one component and ticks once, so the time covers
// starting them as well as the frame that follows.
void BM_Routines10k(benchmark::State& state) {
    Log::SetConsole(false);
    Engine e;
    Waiter& w = e.CreateObject("waiter").AddComponent<Waiter>();
    auto startAll = [&] {
        for (int i = 0; i < 10000; ++i) w.StartCoroutine(w.WaitOneFrame());
    };
    for (int warm = 0; warm < 3; ++warm) {  // warms the frame pool and the scheduler's lists
        startAll();
        e.Tick();
    }
    std::size_t before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        startAll();
        e.Tick();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    // Counts routines, not frames: 50 iterations report 500,000 items.
    state.SetItemsProcessed(frames * 10000);
}
BENCHMARK(BM_Routines10k);

}  // namespace

BENCHMARK_MAIN();
