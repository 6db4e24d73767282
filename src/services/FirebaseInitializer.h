#pragma once
// Starts the Firebase SDK once per run and tells the caller when the start has finished, whether it
// succeeded or not.
#include <atomic>
#include <functional>

namespace coinlume {

class FirebaseInitializer {
public:
    // True once the SDK reported its dependencies available and analytics and remote configuration
    // have been started. Read on the ad SDKs' threads by the revenue reports, hence atomic.
    static inline std::atomic<bool> hasInitialized{false};

    // Main thread. `onInitialized` runs once on the main thread when the dependency check has answered.
    static void Initialize(std::function<void()> onInitialized);
    // Tests and a fresh run.
    static void Reset() { hasInitialized = false; }
};

}  // namespace coinlume
