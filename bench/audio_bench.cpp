// The mixer's cost: one second of 48 kHz stereo mixed in device-sized blocks (512 frames) with a
// number of voices playing (44.1 kHz clips, resampled), through the master bus and limiter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

void BM_MixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    std::vector<std::vector<float>> clips;
    for (int k = 0; k < voices; ++k) {
        std::vector<float> c(44100);
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = 0.5f * std::sin(0.01f * static_cast<float>(k + 1) * static_cast<float>(i));
        clips.push_back(std::move(c));
    }
    engine::Mixer mixer;
    for (const auto& c : clips) mixer.Play({c, 44100, &c}, 0.8f, true);
    std::vector<int16_t> block(512 * engine::Mixer::kChannels);
    for (auto _ : state) {
        for (int done = 0; done < engine::Mixer::kSampleRate; done += 512) mixer.Render(block);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetLabel("per second of audio");
}
BENCHMARK(BM_MixOneSecond)->Arg(0)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
