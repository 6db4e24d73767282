#pragma once
// The memory the promotion surfaces' decoded images may take together. A phone ends a game that
// grows too large, and a feed names whatever images it likes: each image reserves its pixels from
// the header before it is decoded, and once the budget is spent further images are refused (one log
// line says so). Images stay for the run, so reservations are never given back. Any thread.
#include <atomic>
#include <cstddef>

namespace promotion {

class PromoImageBudget {
public:
    static constexpr size_t kDefaultBytes = size_t{32} * 1024 * 1024;

    explicit PromoImageBudget(size_t bytes = kDefaultBytes) : total_(bytes) {}

    // True when `bytes` more fit; they are then counted as taken.
    bool Reserve(size_t bytes);
    size_t taken() const { return taken_.load(std::memory_order_relaxed); }
    size_t total() const { return total_; }

private:
    const size_t total_;
    std::atomic<size_t> taken_{0};
    std::atomic<bool> reported_{false};
};

}  // namespace promotion
