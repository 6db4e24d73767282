// The package's per-frame drain when nothing was posted, against the same drain guarded by a plain
// mutex. The first should cost about one atomic load.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <mutex>

#include "monetization/ThreadDispatcher.h"

namespace {

// The drain written the plain way: take the lock every frame, then look.
class MutexDrain {
public:
    __attribute__((noinline)) void ExecuteEvents() {
        std::lock_guard lock(mutex_);
        while (!queue_.empty()) {
            auto action = std::move(queue_.front());
            queue_.pop_front();
            if (action) action();
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

void BM_DrainEmpty(benchmark::State& state) {
    coinlume::ThreadDispatcher::Reset();
    coinlume::ThreadDispatcher dispatcher;
    for (auto _ : state) dispatcher.ExecuteEvents();
}
BENCHMARK(BM_DrainEmpty);

void BM_DrainEmptyMutex(benchmark::State& state) {
    MutexDrain drain;
    for (auto _ : state) drain.ExecuteEvents();
}
BENCHMARK(BM_DrainEmptyMutex);

}  // namespace

BENCHMARK_MAIN();
