// Preference store: reads come from memory and must not allocate; a save is one transaction.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "support/CountingAllocator.h"

namespace {

namespace fs = std::filesystem;

struct TempFile {
    TempFile() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        path = (dir / "prefs.db").string();
    }
    ~TempFile() { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};

void Fill(engine::PreferenceStore& store, int keys) {
    for (int i = 0; i < keys; ++i) store.SetInt(fmt::format("Level{}", i), i);
    store.SetInt("Gold", 1250);
    store.SetString("playerName", "Runner");
}

void BM_GetInt(benchmark::State& state) {
    engine::PreferenceStore store("");
    Fill(store, 200);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Gold"));
    state.counters["allocs_per_read"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetInt);

void BM_SetSameValue(benchmark::State& state) {
    engine::PreferenceStore store("");
    Fill(store, 200);
    for (auto _ : state) store.SetInt("Gold", 1250);
}
BENCHMARK(BM_SetSameValue);

// One change written and synced: the cost of a flush, of a pause and of Save.
void BM_SaveOneChange(benchmark::State& state) {
    TempFile file;
    engine::PreferenceStore store(file.path);
    Fill(store, 200);
    store.Save();
    int gold = 0;
    for (auto _ : state) {
        store.SetInt("Gold", ++gold);
        store.Save();
    }
}
BENCHMARK(BM_SaveOneChange)->Unit(benchmark::kMicrosecond);

// Start-up: open, check and load a file of 200 keys.
void BM_Open(benchmark::State& state) {
    TempFile file;
    {
        engine::PreferenceStore store(file.path);
        Fill(store, 200);
    }
    for (auto _ : state) {
        engine::PreferenceStore store(file.path);
        benchmark::DoNotOptimize(store.GetInt("Gold"));
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
