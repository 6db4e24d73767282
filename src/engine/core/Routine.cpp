/*
 * Supplies the memory for coroutine frames and records what a suspended routine waits for. Frame
 * sizes map to per-thread free lists that are refilled a slab at a time, while larger frames go
 * straight to malloc. Each co_await of a wait type fills the shared RoutineRecord and suspends;
 * nothing here resumes a routine.
 */
#include "engine/core/Routine.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace routine_pool {
namespace {

// Size classes of 64 bytes up to 4 KiB; blocks are carved from 64 KiB slabs and never returned.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kSlab = std::size_t{64} * 1024;

// The link lives inside the free block itself and is overwritten once the block is handed out.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> free{};
    std::vector<void*> slabs;
    // Counts slabs and single oversized allocations; releasing memory doesn't lower it.
    std::size_t reserved = 0;
    ~Pool() {
        for (void* s : slabs) std::free(s);
    }
};

// Routines run on the main thread only; the pool is that thread's.
Pool& ThePool() {
    static thread_local Pool pool;
    return pool;
}

// Rounds up to a zero-based class: 1 to 64 bytes give 0, 65 gives 1, 4096 gives 63, and 4097 gives
// 64, which is past the pool.
std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ++ThePool().reserved;
        return std::malloc(size);
    }
    Pool& pool = ThePool();
    if (!pool.free[c]) {
        std::size_t block = (c + 1) * kGranule;
        // For 192-byte blocks this is 65536 / 192 = 341.
        std::size_t count = std::max<std::size_t>(1, kSlab / block);
        char* slab = static_cast<char*>(std::malloc(block * count));
        pool.slabs.push_back(slab);
        ++pool.reserved;
        for (std::size_t i = 0; i < count; ++i) {
            auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
            b->next = pool.free[c];
            pool.free[c] = b;
        }
    }
    FreeBlock* b = pool.free[c];
    pool.free[c] = b->next;
    return b;
}

// The size must be the one passed to Allocate, since it alone decides between free and a free
// list, and which list.
void Release(void* p, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        std::free(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = ThePool().free[c];
    ThePool().free[c] = b;
}

std::size_t BlocksReserved() {
    return ThePool().reserved;
}

}  // namespace routine_pool

namespace {
// Without a record the routine just suspends. Otherwise every field is rewritten, so a predicate
// left from an earlier wait is dropped.
std::suspend_always Wait(RoutineRecord* r, WaitKind kind, double until,
                         std::function<bool()> condition = {}) {
    if (r) {
        Engine& e = Engine::Current();
        r->wait = kind;
        r->frame = e.frameCount();
        r->until = until;
        r->condition = std::move(condition);
    }
    return {};
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return Wait(record, WaitKind::NextFrame, 0);
}
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // Stored as an end time, not a duration: 0.5 seconds begun at time 10 ends at 10.5.
    return Wait(record, WaitKind::GameTime, Engine::Current().time() + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return Wait(record, WaitKind::RealTime, Engine::Current().realtimeSinceStartup() + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    return Wait(record, WaitKind::Until, 0, std::move(w.condition));
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    return Wait(record, WaitKind::While, 0, std::move(w.condition));
}

}  // namespace engine
