/*
 * Answers the SDK's calls from the current Simulation's settings and records what the game passed
 * in. Init records the call at once, then hands a delayed job to the worker thread, which posts
 * the callbacks back to the main thread. PreInit and Init need a current engine, while
 * TrackAdImpression goes through the live recorder alone and so works from any thread.
 */
#include "sdk/attribution/AttributionSdk.h"

#include "engine/core/Log.h"
#include "sdk/attribution/Simulation.h"

namespace attribution {

bool AttributionSdk::IsValidAppKey(std::string_view appKey) {
    if (appKey.size() != 16) return false;
    for (char c : appKey)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void AttributionSdk::PreInit(const std::string& appKey) {
    bool valid = IsValidAppKey(appKey);
    if (!valid)
        engine::Log::Error("Attribution SDK: pre-init with an app key that is not 16 lower-case hex digits");
    Simulation::Current().recorder().PreInit(appKey, valid);
}

void AttributionSdk::Init(const std::string& appKey, const Config& config, AttributionCallback onAttribution,
                          InitCompletedCallback onInitCompleted, const RemoteConfigSettings& remote) {
    Simulation& sim = Simulation::Current();
    bool valid = IsValidAppKey(appKey);
    sim.recorder().Init(Recorder::InitCall{appKey, config, remote}, valid);
    if (config.logging)
        engine::Log::Info("Attribution SDK: init (remote config {})", remote.enabled ? "on" : "off");

    engine::PlatformQueue* mainThread = &sim.engine().platformQueue();
    sdk::SdkWorker* worker = &sim.worker();
    // Settings are copied now, on the main thread, so the worker never reads the simulation's
    // fields and later changes do not affect this call.
    int errorCode = sim.attributionErrorCode;
    auto data = errorCode == 0 ? sim.attributionData : std::map<std::string, std::string>{};
    double attributionSeconds = sim.attributionSeconds;
    worker->Schedule(sim.initSeconds, [=, onAttribution = std::move(onAttribution),
                                       onInitCompleted = std::move(onInitCompleted)] {
        int code = valid ? kInitSuccess : kInitInvalidAppKey;
        if (onInitCompleted) mainThread->Post([onInitCompleted, code] { onInitCompleted(code); });
        if (!valid || !onAttribution) return;
        // Scheduled from inside the first job, so the delays add up: with 0.1 and 0.5 seconds,
        // attribution follows about 0.6 seconds after Init.
        worker->Schedule(attributionSeconds, [mainThread, onAttribution, errorCode, data] {
            mainThread->Post([onAttribution, errorCode, data] { onAttribution(errorCode, data); });
        });
    });
}

void AttributionSdk::TrackAdImpression(const AdImpression& impression) {
    // The shared pointer keeps the recorder alive through this call even if the simulation is
    // destroyed meanwhile.
    auto recorder = Simulation::LiveRecorder();
    if (!recorder || !recorder->Track(impression))
        engine::Log::Warning("Attribution SDK: ad impression dropped: the SDK has no valid app key yet");
}

}  // namespace attribution
