#pragma once
// A multicast event of an SDK stand-in, as the vendors' plugins expose them (`OnAdLoaded += ...`).
// Subscribing, unsubscribing and raising are safe from any thread. Raise calls a snapshot of the
// handlers outside the lock, so a handler may subscribe, unsubscribe or call back into the SDK; a
// handler removed while a raise is under way may still receive that one raise.
//
// Handlers are kept in place (InlineFunction) in a list with room for a few made at construction,
// and a raise copies them to the stack: subscribing a handle-sized capture and raising to a few
// handlers allocate nothing.
#include <array>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/common/InlineFunction.h"

namespace sdk {

template <class... Args>
class SdkEvent {
public:
    // Room for a handle and two shared pointers, or a handle and a string.
    using Handler = InlineFunction<void(Args...), 64>;
    using Id = std::uint64_t;

    SdkEvent() { handlers_.reserve(kRoom); }
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    Id Subscribe(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(mutex_);
        Id id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Unsubscribe(Id id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    Id operator+=(Handler handler) { return Subscribe(std::move(handler)); }
    void operator-=(Id id) { Unsubscribe(id); }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }

    // The SDK's raising thread.
    void Raise(Args... args) const {
        std::array<Handler, kRoom> local;
        std::vector<Handler> more;  // only past kRoom handlers
        std::size_t count = 0;
        {
            std::lock_guard lock(mutex_);
            if (handlers_.empty()) return;
            count = handlers_.size();
            if (count > kRoom) more.reserve(count - kRoom);
            for (std::size_t i = 0; i < count; ++i) {
                if (i < kRoom)
                    local[i] = handlers_[i].second;
                else
                    more.push_back(handlers_[i].second);
            }
        }
        for (std::size_t i = 0; i < count && i < kRoom; ++i) local[i](args...);
        for (const Handler& h : more) h(args...);
    }

private:
    static constexpr std::size_t kRoom = 4;
    mutable std::mutex mutex_;
    std::vector<std::pair<Id, Handler>> handlers_;
    Id nextId_ = 1;
};

}  // namespace sdk
