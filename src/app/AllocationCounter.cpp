/*
 * Replaces the global new and delete operators: the plain, array and nothrow forms of new meet in
 * one function that counts and then calls malloc, while the deletes go straight to free. A single
 * mode flag decides whether an allocation is just served, counted, or counted and traced. Turning
 * counting on also marks the calling thread, so that its share can be told apart. The counters are
 * never set back, so a stretch of work is measured as the difference of two readings.
 */
#include "app/AllocationCounter.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <execinfo.h>
#endif
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace app::allocations {
namespace {
enum Mode : int { kOff = 0, kCounting = 1, kTracing = 2 };
std::atomic<int> g_mode{kOff};
std::atomic<uint64_t> g_count{0};
std::atomic<uint64_t> g_gameCount{0};
thread_local bool t_gameThread = false;
// The backtrace itself may allocate (the unwinder's first use); those are not the caller's.
thread_local bool t_tracing = false;

// t_tracing is raised first so that an allocation made by the unwinder skips both the count and a
// second Trace; otherwise the two could call each other without end. The longest first line, 6 +
// 20 + 1 + 5 + 1 = 33 characters with a 64-bit size, fits the buffer.
void Trace(std::size_t size) {
    t_tracing = true;
    char line[64];
    int n = std::snprintf(line, sizeof line, "alloc %zu %s\n", size, t_gameThread ? "game" : "other");
    if (n > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(n));
#ifdef __EMSCRIPTEN__
    // WebAssembly has no unwinder to ask: the browser's stack names the functions (with names only
    // in a build linked with --profiling-funcs).
    static thread_local char stack[8192];
    int length = emscripten_get_callstack(EM_LOG_JS_STACK, stack, sizeof stack);
    if (length > 0) (void)!write(STDERR_FILENO, stack, strnlen(stack, sizeof stack));
#else
    void* frames[40];
    int depth = backtrace(frames, 40);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
#endif
    (void)!write(STDERR_FILENO, "end\n", 4);
    t_tracing = false;
}
}  // namespace

void SetCounting(bool on) {
    if (!on) {
        g_mode.store(kOff, std::memory_order_relaxed);
        return;
    }
    t_gameThread = true;
    const char* trace = std::getenv("PARKOUR_ALLOC_TRACE");
    // Unset, empty and 0 all mean counting alone; other text, such as 1, turns tracing on.
    bool tracing = trace && std::strcmp(trace, "0") != 0 && *trace;
#ifndef __EMSCRIPTEN__
    if (tracing) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before the count starts
    }
#endif
    g_mode.store(tracing ? kTracing : kCounting, std::memory_order_relaxed);
}
uint64_t Count() {
    return g_count.load(std::memory_order_relaxed);
}
uint64_t GameThreadCount() {
    return g_gameCount.load(std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    if (int mode = g_mode.load(std::memory_order_relaxed); mode != kOff && !t_tracing) {
        g_count.fetch_add(1, std::memory_order_relaxed);
        if (t_gameThread) g_gameCount.fetch_add(1, std::memory_order_relaxed);
        if (mode == kTracing) Trace(size);
    }
    // malloc(0) may return null, which would pass for exhausted memory here, so zero bytes are
    // asked for as one.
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
    // The operator is noexcept: a bad_alloc that got past the catch would end the program.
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
