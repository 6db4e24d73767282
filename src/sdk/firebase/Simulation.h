#pragma once
// The simulated Firebase project behind the stand-in API: one per engine, created on the first
// main-thread call and owned by the engine (destroyed with it). It holds the settings that tests and
// developer tools change, the worker thread on which the asynchronous operations complete, the
// analytics recorder and the remote-configuration service with its simulated server.
//
// Settings are main-thread fields, read when an operation starts.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "sdk/common/SdkWorker.h"
#include "sdk/firebase/Analytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/RemoteConfig.h"
#include "sdk/firebase/SimulatedServer.h"

namespace firebase {

class Simulation final : public engine::EngineSystem {
public:
    explicit Simulation(engine::Engine& engine);
    ~Simulation() override;

    // Main thread, outside an engine system's step (it may add a system). Creates it on first use.
    static Simulation& Of(engine::Engine& engine);
    static Simulation& Current();  // Of(Engine::Current())
    // Any thread: the analytics recorder of the live simulation, or null when there is none. The
    // recorder stays valid for as long as the caller holds it.
    static std::shared_ptr<analytics::EventRecorder> LiveAnalytics();

    // --- Settings ---------------------------------------------------------------------------
    // The dependency check's answer and how long it takes (seconds of real time).
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double dependencyCheckSeconds = 0.05;

    // Where analytics events are appended as JSON lines (<dir>/analytics.jsonl); empty: memory only.
    void SetDataDir(const std::string& dir) { analytics_->SetDataDir(dir); }

    // --- Parts ------------------------------------------------------------------------------
    engine::Engine& engine() const { return engine_; }
    engine::PlatformQueue& mainThread() const { return engine_.platformQueue(); }
    sdk::SdkWorker& worker() { return *worker_; }
    analytics::EventRecorder& analytics() { return *analytics_; }
    remote_config::RemoteConfig& remoteConfig() { return *remoteConfig_; }
    remote_config::SimulatedServer& server() { return server_; }

    // Wall-clock time of a moment on the real-time clock. Headless runs start at a fixed date so
    // that fetch times repeat from run to run.
    std::chrono::system_clock::time_point WallTime(double realtime) const;

    // Any thread: the simulated device has a connection (NetworkLink).
    bool online() const { return online_->load(); }

    void SetLogLevel(LogLevel level) { logLevel_.store(level); }
    LogLevel logLevel() const { return logLevel_.load(); }
    // Any thread: a line of the SDK's own log, written when `level` reaches the SDK's log level.
    void SdkLog(LogLevel level, std::string_view text) const;

private:
    engine::Engine& engine_;
    std::chrono::system_clock::time_point wallOrigin_;
    std::atomic<LogLevel> logLevel_{LogLevel::Info};
    std::shared_ptr<analytics::EventRecorder> analytics_;
    std::shared_ptr<const std::atomic<bool>> online_;
    remote_config::SimulatedServer server_;
    std::unique_ptr<remote_config::RemoteConfig> remoteConfig_;
    std::unique_ptr<sdk::SdkWorker> worker_;  // stopped first, so no job outlives the parts it uses
};

}  // namespace firebase

namespace firebase {
// For the `--remote-config FILE.json` option: loads the simulated server's values from a JSON file
// of keys to strings (SimulatedServer::LoadFromJsonFile). Main thread.
inline bool LoadRemoteConfigFile(engine::Engine& engine, const std::string& path,
                                 std::string* reason = nullptr) {
    return Simulation::Of(engine).server().LoadFromJsonFile(path, reason);
}
}  // namespace firebase
