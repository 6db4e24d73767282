/*
 * Keeps a mutex-guarded record of what a game tells a simulated attribution SDK, and publishes the
 * newest simulation's record to threads that have no engine at hand. A Simulation owns its
 * Recorder through a shared_ptr, puts a second reference in a global slot and gives the connection
 * watcher a weak one. Impressions enter through Track, which files them as sent or waiting, and
 * SetOnline moves the waiting ones across.
 */
#include "sdk/attribution/Simulation.h"

#include "engine/core/Log.h"
#include "sdk/common/EngineOwned.h"
#include "sdk/common/NetworkLink.h"

namespace attribution {
namespace {
std::mutex g_liveMutex;
std::shared_ptr<Recorder> g_liveRecorder;
}  // namespace

void Recorder::PreInit(const std::string& appKey, bool valid) {
    std::lock_guard lock(mutex_);
    preInits_.push_back(appKey);
    // One valid key is enough for good: a later call with an invalid key does not withdraw it.
    validKey_ = validKey_ || valid;
}

void Recorder::Init(InitCall call, bool valid) {
    std::lock_guard lock(mutex_);
    inits_.push_back(std::move(call));
    validKey_ = validKey_ || valid;
}

bool Recorder::Track(const AdImpression& impression) {
    std::lock_guard lock(mutex_);
    // Refused before the online test, so an impression tracked too early is not queued and does
    // not turn up later.
    if (!validKey_) return false;
    (online_ ? impressions_ : queued_).push_back(impression);
    return true;
}

void Recorder::SetOnline(bool online) {
    std::lock_guard lock(mutex_);
    online_ = online;
    if (!online || queued_.empty()) return;
    engine::Log::Info("Attribution SDK: {} ad impressions kept while offline are sent", queued_.size());
    // Appending under the same lock keeps the order of tracking: A online, then B and C offline,
    // ends as A, B, C.
    impressions_.insert(impressions_.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

std::vector<AdImpression> Recorder::queuedImpressions() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

std::vector<std::string> Recorder::preInits() const {
    std::lock_guard lock(mutex_);
    return preInits_;
}

std::vector<Recorder::InitCall> Recorder::inits() const {
    std::lock_guard lock(mutex_);
    return inits_;
}

std::vector<AdImpression> Recorder::impressions() const {
    std::lock_guard lock(mutex_);
    return impressions_;
}

bool Recorder::hasValidKey() const {
    std::lock_guard lock(mutex_);
    return validKey_;
}

Simulation::Simulation(engine::Engine& engine)
    : engine_(engine),
      recorder_(std::make_shared<Recorder>()),
      worker_(std::make_unique<sdk::SdkWorker>(engine, "Attribution SDK")) {
    // The weak pointer lets a change that arrives after the recorder is gone do nothing.
    sdk::NetworkLink::Of(engine).Watch([weak = std::weak_ptr<Recorder>(recorder_)](bool online) {
        if (auto recorder = weak.lock()) recorder->SetOnline(online);
    });
    std::lock_guard lock(g_liveMutex);
    g_liveRecorder = recorder_;
}

Simulation::~Simulation() {
    // The worker goes first, while the recorder and the global slot are still in place for it.
    worker_.reset();
    std::lock_guard lock(g_liveMutex);
    // A newer simulation may have taken the slot since; its recorder must stay published when this
    // older one goes.
    if (g_liveRecorder == recorder_) g_liveRecorder.reset();
}

Simulation& Simulation::Of(engine::Engine& engine) {
    return sdk::EngineOwned<Simulation>(engine);
}

Simulation& Simulation::Current() {
    return Of(engine::Engine::Current());
}

std::shared_ptr<Recorder> Simulation::LiveRecorder() {
    std::lock_guard lock(g_liveMutex);
    return g_liveRecorder;
}

}  // namespace attribution
