#pragma once
// Counts global operator new calls in a benchmark binary (allocs_per_frame, allocs_per_step).
#include <cstddef>

namespace bench {
std::size_t AllocationCount();
}
