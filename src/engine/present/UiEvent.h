#pragma once
// A list of listeners that a UI control calls (a button's onClick, a slider's onValueChanged).
// Listeners added or removed while the event runs take effect from the next Invoke.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Room for a few listeners up front: a control wired or pressed mid-race allocates no list.
    UiEvent() {
        listeners_.reserve(4);
        snapshot_.reserve(4);
    }

    using SharedListener = std::shared_ptr<const Listener>;
    // Wraps a listener once, so that a control rewired mid-race (RemoveAllListeners, then
    // AddListener) reuses it instead of allocating a new one.
    static SharedListener Share(Listener listener) {
        return std::make_shared<const Listener>(std::move(listener));
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) { return AddListener(Share(std::move(listener))); }
    int AddListener(SharedListener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Calls the listeners there were when it began. The copy of that list is kept for the next
    // press (an Invoke from inside a listener makes its own), so a click allocates nothing.
    void Invoke(Args... args) const {
        std::vector<Entry> nested;
        std::vector<Entry>& snapshot = invoking_ ? nested : snapshot_;
        snapshot.assign(listeners_.begin(), listeners_.end());
        bool outermost = !invoking_;
        invoking_ = true;
        for (size_t i = 0; i < snapshot.size(); ++i)
            if (*snapshot[i].second) (*snapshot[i].second)(args...);
        if (outermost) {
            invoking_ = false;
            snapshot_.clear();
        }
    }

private:
    using Entry = std::pair<int, std::shared_ptr<const Listener>>;
    std::vector<Entry> listeners_;
    mutable std::vector<Entry> snapshot_;
    mutable bool invoking_ = false;
    int nextId_ = 1;
};

}  // namespace engine
