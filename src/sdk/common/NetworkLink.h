#pragma once
// The simulated device's internet connection as the SDK stand-ins see it: one per engine. It follows
// the engine's simulated reachability (`--offline`, a test's override, the developer's network key)
// and, when given one, a schedule of offline windows (an ads profile's "connection"), which it applies
// to the engine's reachability so that the game sees the same connection as the SDKs. A machine's real
// interfaces never take the simulated networks offline: a run is the same on every machine.
//
// The state is read on any thread (SDK workers decide loads and refreshes there); it is sampled, the
// schedule applied and the watchers told on the main thread at the start of every frame.
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace sdk {

// Offline from `from` until `to`, in seconds of the engine's real-time clock.
struct OfflineWindow {
    double from = 0;
    double to = std::numeric_limits<double>::infinity();
};

class NetworkLink final : public engine::EngineSystem {
public:
    // Shared with SDK threads: true while the simulated device has a connection.
    using State = std::atomic<bool>;
    // Main thread: told of every change of the connection, and once at once with the state now.
    using Watcher = std::function<void(bool online)>;

    explicit NetworkLink(engine::Engine& engine);
    // Main thread, outside an engine system's step. Created on first use.
    static NetworkLink& Of(engine::Engine& engine);

    std::shared_ptr<const State> state() const { return state_; }
    bool online() const { return state_->load(); }

    // Main thread. Replaces the schedule; an empty one leaves the engine's reachability to others.
    void SetSchedule(std::vector<OfflineWindow> windows);
    void Watch(Watcher watcher);
    // Main thread: reads the engine's reachability (and the schedule) now rather than next frame.
    void Sample();

    void PlatformEvents() override { Sample(); }

private:
    engine::Engine& engine_;
    std::shared_ptr<State> state_ = std::make_shared<State>(true);
    std::vector<OfflineWindow> schedule_;
    std::vector<Watcher> watchers_;
};

}  // namespace sdk
