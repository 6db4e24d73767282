/*
 * Counts the reserved image bytes in one atomic total, using a compare-and-swap loop so that
 * concurrent callers cannot pass the limit together.
 */
#include "promotion/PromoImageBudget.h"

#include "engine/core/Log.h"

namespace promotion {

bool PromoImageBudget::Reserve(size_t bytes) {
    size_t now = taken_.load(std::memory_order_relaxed);
    do {
        // Testing bytes > total_ first keeps the unsigned total_ - bytes from wrapping round.
        if (bytes > total_ || now > total_ - bytes) {
            if (!reported_.exchange(true))
                engine::Log::Warning(
                    "promotion: the images' memory budget of {} MB is spent ({} MB taken); further images "
                    "are "
                    "not shown",
                    total_ >> 20, now >> 20);
            return false;
        }
    } while (!taken_.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
    return true;
}

}  // namespace promotion
