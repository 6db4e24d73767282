// One simulated second of level 1 in the middle of the race: six runners on the course, the
// autoplay bot steering the player as in `parkour --level 1 --autoplay`. Every system a headless
// race runs is in it (fixed steps with the physics world and the runners' rays, component passes,
// routines, the character rigs, the in-level UI), and so is its heap traffic.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AutoplayBot.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/PlayerScript.h"
#include "play/GameManager.h"
#include "support/CountingAllocator.h"

namespace {

constexpr int kFramesPerSecond = 60;
// From the bot's start press to well before the first runner finishes (about 24 s in).
constexpr double kSteadyFrom = 3.0, kSteadyUntil = 18.0;

struct LevelRace {
    engine::Engine e;
    app::AutoplayBot bot{e, 1};

    LevelRace() {
        engine::Log::SetConsole(false);
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
        e.LoadSceneImmediate("Level1");
        while (e.time() < kSteadyFrom) Frame();
    }
    float PlayerZ() const {
        auto* game = play::GameManager::Instance;
        return game && game->player ? game->player->transform().position().z : 0.f;
    }
    void Frame() {
        bot.BeforeFrame();
        e.Tick();
    }
};

void BM_LevelSecond(benchmark::State& state) {
    bench::MarkGameThread();
    auto race = std::make_unique<LevelRace>();
    long long frames = 0;
    std::size_t allocs = 0, gameAllocs = 0;
    double metres = 0;
    float fromZ = race->PlayerZ();
    for (auto _ : state) {
        if (race->e.time() >= kSteadyUntil || race->bot.done()) {
            state.PauseTiming();
            metres += race->PlayerZ() - fromZ;
            race.reset();
            race = std::make_unique<LevelRace>();
            fromZ = race->PlayerZ();
            state.ResumeTiming();
        }
        std::size_t before = bench::AllocationCount(), gameBefore = bench::GameThreadAllocationCount();
        for (int i = 0; i < kFramesPerSecond; ++i) race->Frame();
        allocs += bench::AllocationCount() - before;
        gameAllocs += bench::GameThreadAllocationCount() - gameBefore;
        frames += kFramesPerSecond;
    }
    metres += race->PlayerZ() - fromZ;
    // How far the player's runner got per simulated second: shows that the race really runs.
    state.counters["player_m_per_s"] = metres / static_cast<double>(state.iterations());
    // As --stats reports them: the game thread's, and those of the ad SDK stand-ins' own threads.
    state.counters["allocs_per_frame"] = static_cast<double>(gameAllocs) / static_cast<double>(frames);
    state.counters["sdk_thread_allocs_per_frame"] =
        static_cast<double>(allocs - gameAllocs) / static_cast<double>(frames);
    // Simulated seconds per second of the benchmark's own clock.
    state.counters["sim_speed"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
