#pragma once
// Counts heap allocations made through operator new while counting is on (the --stats run). The
// replaced operators forward to malloc/free; the count is one relaxed atomic add per allocation.
//
// The thread that turns counting on is the game thread; allocations on every other thread (the ad
// SDK stand-ins deliver their events on threads of their own, as the vendors' SDKs do) are counted
// apart, since on a phone that work belongs to code we do not control.
//
// With PARKOUR_ALLOC_TRACE=1 in the environment, every counted allocation also writes its size, its
// thread (game or other) and a backtrace to stderr (scripts/alloc-sites groups and names them). Off,
// it costs nothing beyond the flag the count already reads.
#include <cstdint>

namespace app::allocations {

void SetCounting(bool on);
// Everything counted, on every thread.
uint64_t Count();
// Counted on the thread that last turned counting on.
uint64_t GameThreadCount();

}  // namespace app::allocations
