#include "app/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace app::allocations {
namespace {
std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_count{0};
}  // namespace

void SetCounting(bool on) {
    g_counting.store(on, std::memory_order_relaxed);
}
uint64_t Count() {
    return g_count.load(std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace app::allocations

void* operator new(std::size_t size) {
    return app::allocations::Allocate(size);
}
void* operator new[](std::size_t size) {
    return app::allocations::Allocate(size);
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
// The library's own nothrow forms (std::stable_sort's buffer) must pair with the frees above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return app::allocations::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return app::allocations::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
