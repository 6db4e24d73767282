#pragma once
// The simulated attribution service behind the stand-in API: one per engine, created on the first
// main-thread call and owned by the engine. Holds the settings that tests and tools change, the
// worker thread, and the record of what the game told the SDK.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/common/SdkWorker.h"

namespace attribution {

// What the game told the SDK. Thread-safe.
class Recorder {
public:
    struct InitCall {
        std::string appKey;
        Config config;
        RemoteConfigSettings remote;
    };

    void PreInit(const std::string& appKey, bool valid);
    void Init(InitCall call, bool valid);
    // False (nothing recorded) while the SDK holds no valid app key. Offline, the impression is kept
    // on the device and sent (listed in impressions()) once online again.
    bool Track(const AdImpression& impression);
    void SetOnline(bool online);
    std::vector<AdImpression> queuedImpressions() const;

    std::vector<std::string> preInits() const;
    std::vector<InitCall> inits() const;
    std::vector<AdImpression> impressions() const;
    bool hasValidKey() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> preInits_;
    std::vector<InitCall> inits_;
    std::vector<AdImpression> impressions_;
    std::vector<AdImpression> queued_;  // tracked while offline
    bool online_ = true;
    bool validKey_ = false;
};

class Simulation final : public engine::EngineSystem {
public:
    explicit Simulation(engine::Engine& engine);
    ~Simulation() override;

    // Main thread, outside an engine system's step. Creates it on first use.
    static Simulation& Of(engine::Engine& engine);
    static Simulation& Current();
    // Any thread: the live simulation's recorder, or null.
    static std::shared_ptr<Recorder> LiveRecorder();

    // --- Settings (main thread, read when Init is called) -----------------------------------
    double initSeconds = 0.1;         // real time from Init to the init-completed callback
    double attributionSeconds = 0.5;  // further real time to the attribution callback
    int attributionErrorCode = 0;
    std::map<std::string, std::string> attributionData{{"network", "Organic"}, {"status", "organic"}};

    engine::Engine& engine() const { return engine_; }
    sdk::SdkWorker& worker() { return *worker_; }
    Recorder& recorder() { return *recorder_; }

private:
    engine::Engine& engine_;
    std::shared_ptr<Recorder> recorder_;
    std::unique_ptr<sdk::SdkWorker> worker_;
};

}  // namespace attribution
