// The ads manager's per-frame step when nothing is due, and whole frames of the ads lab with the
// package running on the SDK stand-ins (their settle included), with the heap traffic of each.
#include <benchmark/benchmark.h>

#include "content/AdsLabScene.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdsManager.h"
#include "support/CountingAllocator.h"

namespace {

// The lab after its start-up: both networks up, banner and MREC created, full-screen ads loaded.
struct RunningLab {
    RunningLab() {
        engine::Log::SetConsole(false);
        content::RegisterScenes(e);
        e.LoadSceneImmediate(content::kAdsLabScene);
        e.RunSeconds(20.f);
    }
    engine::Engine e;
};

void BM_ManagerFrameStepIdle(benchmark::State& state) {
    RunningLab lab;
    coinlume::AdsManager* manager = coinlume::AdsManager::instance;
    std::size_t before = bench::AllocationCount();
    long long steps = 0;
    for (auto _ : state) {
        manager->LateUpdate();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_ManagerFrameStepIdle);

void BM_LabFrame(benchmark::State& state) {
    RunningLab lab;
    if (state.range(0) == 1) lab.e.FindObjectOfType<coinlume::AdsManager>()->ShowAdaptiveBanner();
    lab.e.RunFrames(60);
    std::size_t before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        lab.e.Tick();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_LabFrame)->Arg(0)->Arg(1)->ArgName("banner");

}  // namespace

BENCHMARK_MAIN();
