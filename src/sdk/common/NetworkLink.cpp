/*
 * Turns the engine's reachability override, and a schedule when there is one, into a single online
 * flag. Sample writes the schedule into the override first and then reads the override back, so
 * flag and engine agree. After its first call in Watch, a watcher hears only of changes, once
 * state_ holds the new value.
 */
#include "sdk/common/NetworkLink.h"

#include "engine/core/Log.h"
#include "sdk/common/EngineOwned.h"

namespace sdk {

NetworkLink::NetworkLink(engine::Engine& engine) : engine_(engine) {
    Sample();
}

NetworkLink& NetworkLink::Of(engine::Engine& engine) {
    return EngineOwned<NetworkLink>(engine);
}

void NetworkLink::SetSchedule(std::vector<OfflineWindow> windows) {
    schedule_ = std::move(windows);
    Sample();
}

void NetworkLink::Watch(Watcher watcher) {
    if (!watcher) return;
    watcher(online());
    watchers_.push_back(std::move(watcher));
}

void NetworkLink::Sample() {
    engine::Application& app = engine_.application();
    if (!schedule_.empty()) {
        double now = engine_.realtimeSinceStartup();
        bool offline = false;
        // A window includes its start but not its end: from 5 to 8 is offline at 5 and online at
        // 8.
        for (const OfflineWindow& w : schedule_) offline = offline || (now >= w.from && now < w.to);
        bool overriddenOffline = app.reachabilityOverridden() &&
                                 app.internetReachability() == engine::NetworkReachability::NotReachable;
        // Written only on a difference: outside its windows, a schedule sets an override only to
        // lift an offline one.
        if (offline != overriddenOffline)
            app.OverrideReachability(offline ? engine::NetworkReachability::NotReachable
                                             : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    bool on = !(app.reachabilityOverridden() &&
                app.internetReachability() == engine::NetworkReachability::NotReachable);
    if (on == state_->load()) return;
    state_->store(on);
    engine::Log::Info(on ? "Network: the device is online again" : "Network: the device is offline");
    for (const Watcher& w : watchers_) w(on);
}

}  // namespace sdk
