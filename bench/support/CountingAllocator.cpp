/*
 * Replaces the global operator new and delete with malloc and free, adding each request to a
 * process-wide total and, on a marked thread, to a second one. A benchmark reads a total before
 * and after its loop and takes the difference. Requests are counted before malloc runs, so failed
 * ones count too.
 */
#include "support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_gameThreadAllocations{0};
thread_local bool t_gameThread = false;

void CountOne() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_gameThread) g_gameThreadAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace bench {
std::size_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
void MarkGameThread() {
    t_gameThread = true;
}
std::size_t GameThreadAllocationCount() {
    return g_gameThreadAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t size) {
    CountOne();
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    CountOne();
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
