/*
 * Ties the simulated Firebase services to one engine: an analytics recorder driven by the engine's
 * clock and the network link, remote configuration, and a worker. The recorder is also published
 * in a mutex-guarded global, so LiveAnalytics can return it without an engine at hand.
 * Construction publishes it last; destruction stops the worker first and withdraws the recorder at
 * the end.
 */
#include "sdk/firebase/Simulation.h"

#include <mutex>

#include "engine/core/Log.h"
#include "sdk/common/EngineOwned.h"
#include "sdk/common/NetworkLink.h"

namespace firebase {
namespace {

std::mutex g_liveMutex;
std::shared_ptr<analytics::EventRecorder> g_liveAnalytics;

// 2025-01-01 00:00:00 UTC.
constexpr std::chrono::seconds kHeadlessEpoch{1735689600};

}  // namespace

// With a real clock the origin is the system time minus the clock's reading: at reading 12 it lies
// 12 s back, so WallTime(12) gives the present. remoteConfig_ receives *this before worker_
// exists, so its constructor must not use the worker.
Simulation::Simulation(engine::Engine& engine)
    : engine_(engine),
      wallOrigin_(engine.realtimeClock().simulated()
                      ? std::chrono::system_clock::time_point(kHeadlessEpoch)
                      : std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                            std::chrono::system_clock::now() -
                            std::chrono::duration<double>(engine.realtimeClock().Now()))),
      analytics_(std::make_shared<analytics::EventRecorder>()),
      online_(sdk::NetworkLink::Of(engine).state()),
      remoteConfig_(std::make_unique<remote_config::RemoteConfig>(*this)),
      worker_(std::make_unique<sdk::SdkWorker>(engine, "Firebase SDK")) {
    analytics_->AttachClock(&engine.realtimeClock());
    // As the phone's SDK, analytics keeps the events of an offline stretch and sends them once the
    // connection is back.
    sdk::NetworkLink::Of(engine).Watch(
        [weak = std::weak_ptr<analytics::EventRecorder>(analytics_)](bool online) {
            if (auto recorder = weak.lock()) recorder->SetOnline(online);
        });
    std::lock_guard lock(g_liveMutex);
    g_liveAnalytics = analytics_;
}

Simulation::~Simulation() {
    worker_.reset();
    // A caller of LiveAnalytics may keep the recorder longer than the engine lives, so it must let
    // go of the engine's clock here.
    analytics_->AttachClock(nullptr);
    std::lock_guard lock(g_liveMutex);
    // Another simulation may have published its own recorder since; that one has to stay.
    if (g_liveAnalytics == analytics_) g_liveAnalytics.reset();
}

Simulation& Simulation::Of(engine::Engine& engine) {
    return sdk::EngineOwned<Simulation>(engine);
}

Simulation& Simulation::Current() {
    return Of(engine::Engine::Current());
}

std::shared_ptr<analytics::EventRecorder> Simulation::LiveAnalytics() {
    std::lock_guard lock(g_liveMutex);
    return g_liveAnalytics;
}

std::chrono::system_clock::time_point Simulation::WallTime(double realtime) const {
    return wallOrigin_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::duration<double>(realtime));
}

void Simulation::SdkLog(LogLevel level, std::string_view text) const {
    if (level < logLevel()) return;
    std::string line = fmt::format("Firebase SDK: {}", text);
    if (level >= LogLevel::Error)
        engine::Log::Error(line);
    else if (level == LogLevel::Warning)
        engine::Log::Warning(line);
    else
        engine::Log::Info(line);
}

}  // namespace firebase
