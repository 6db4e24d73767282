#pragma once
// A multicast event of an SDK stand-in, as the vendors' plugins expose them (`OnAdLoaded += ...`).
// Subscribing, unsubscribing and raising are safe from any thread. Raise calls a snapshot of the
// handlers outside the lock, so a handler may subscribe, unsubscribe or call back into the SDK; a
// handler removed while a raise is under way may still receive that one raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Subscribe(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(mutex_);
        Id id = nextId_++;
        handlers_.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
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
        std::vector<std::shared_ptr<Handler>> snapshot;
        {
            std::lock_guard lock(mutex_);
            if (handlers_.empty()) return;
            snapshot.reserve(handlers_.size());
            for (const auto& h : handlers_) snapshot.push_back(h.second);
        }
        for (const auto& h : snapshot) (*h)(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Id, std::shared_ptr<Handler>>> handlers_;
    Id nextId_ = 1;
};

}  // namespace sdk
