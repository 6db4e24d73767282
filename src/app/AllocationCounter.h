#pragma once
// Counts heap allocations made through operator new while counting is on (the --stats run). The
// replaced operators forward to malloc/free; the count is one relaxed atomic add per allocation.
#include <cstdint>

namespace app::allocations {

void SetCounting(bool on);
uint64_t Count();

}  // namespace app::allocations
