#pragma once
// Drives the package's per-frame queues after all frame updates, in the order the ads manager does:
// delayed calls, then the main-thread queue.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/MethodInvoker.h"
#include "monetization/ThreadDispatcher.h"

namespace testing_support {

class PackageDriver : public engine::Component {
public:
    void LateUpdate() override {
        invoker.ExecuteDelayedActions();
        dispatcher.ExecuteEvents();
    }
    coinlume::MethodInvoker invoker;
    coinlume::ThreadDispatcher dispatcher;
};

// A fresh engine with the package's class-wide state reset before and after.
class PackageState {
public:
    PackageState() { Reset(); }
    ~PackageState() { Reset(); }
    static void Reset() {
        coinlume::ThreadDispatcher::Reset();
        coinlume::MethodInvoker::Reset();
        coinlume::AnalyticsManager::Reset();
    }
};

inline void SetUseLogs(engine::Engine& e, bool on) {
    e.prefs().SetInt("UseLogs", on ? 1 : 0);
}

}  // namespace testing_support
