#pragma once
// Counts global operator new calls in a benchmark binary (allocs_per_frame, allocs_per_step).
// The thread that calls MarkGameThread is counted apart as well, so that a benchmark can report
// the game thread's allocations without those of the ad SDK stand-ins' own threads.
#include <cstddef>

namespace bench {
std::size_t AllocationCount();
void MarkGameThread();
std::size_t GameThreadAllocationCount();
}  // namespace bench
