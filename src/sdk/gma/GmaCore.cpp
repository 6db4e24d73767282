/*
 * Holds the state that the SDK object and its ads share: builds it, runs timed work on one worker
 * thread and tears it down. It also words and counts load failures and passes focus and pause
 * changes to the engine. Shutdown is final: afterwards new timers are refused and no focus change
 * is queued.
 */
#include "sdk/gma/GmaCore.h"

#include "engine/core/Engine.h"
#include "sdk/common/NetworkLink.h"

namespace gma::detail {
namespace {
// Mixed into the engine's seed so each SDK draws its own sequence.
constexpr std::uint64_t kSeedSalt = 0x474d412d53444b31ull;
}  // namespace

// XORing the salt into the engine's seed keeps runs repeatable: the same engine seed gives the
// same network seed.
GmaCore::GmaCore(engine::Engine& e, sdk::AdNetworkProfile profile)
    : engine(e),
      relay(e.platformQueue()),
      worker(e, "gma-worker"),
      network("AdMob", "AdMob", e.options().seed ^ kSeedSalt, std::move(profile)),
      autoCloseFullScreen(e.realtimeClock().simulated()) {
    initWaiting.reserve(kInitWaitingRoom);
    network.SetConnection(sdk::NetworkLink::Of(e).state());
}

LoadAdError LoadFailure(const sdk::LoadOutcome& outcome, bool emptyUnitId) {
    // Tested first, so an empty unit id is an invalid request whatever the outcome says.
    if (emptyUnitId)
        return LoadAdError(static_cast<int>(ErrorCode::InvalidRequest),
                           "Invalid request: the ad unit id is empty.");
    switch (outcome.result) {
        case sdk::LoadResult::NoFill:
            return LoadAdError(static_cast<int>(ErrorCode::NoFill), "No fill.");
        case sdk::LoadResult::NoConnection:
            return LoadAdError(static_cast<int>(ErrorCode::NetworkError),
                               "Network error: no internet connection.");
        default:
            return LoadAdError(static_cast<int>(ErrorCode::NetworkError), "Network error.");
    }
}

void GmaCore::CountLoadFailureLocked(sdk::AdFormat format, const LoadAdError& error) {
    ++stats.loadFailures[sdk::Index(format)];
    stats.lastLoadError[sdk::Index(format)] = error.GetMessage();
}

void GmaCore::Shutdown() {
    // The exchange lets only the first caller through, so a destructor may follow an explicit
    // call.
    if (shutDown_.exchange(true)) return;
    // Delivery closes before the worker stops, so work still finishing there cannot hand out more
    // events.
    relay.Close();
    worker.Stop();
    std::vector<InitializationCallback> waiting;
    std::optional<Showing> shown;
    {
        std::lock_guard lock(mutex);
        waiting.swap(initWaiting);
        shown.swap(showing);
        // These are weak references, so clearing them under the lock destroys no banner.
        banners.clear();
    }
    // Handlers and ads are released here, outside the lock.
}

sdk::SdkWorker::TimerId GmaCore::Schedule(double delaySeconds, sdk::SdkWorker::Action action) {
    // 0 stands for no timer, and Cancel ignores it.
    if (shutDown()) return 0;
    return worker.Schedule(delaySeconds, std::move(action));
}

void GmaCore::Cancel(sdk::SdkWorker::TimerId id) {
    if (id) worker.Cancel(id);
}

void GmaCore::QueueFocusLoss() {
    if (!relay.open()) return;
    engine.QueueApplicationFocus(false);
    engine.QueueApplicationPause(true);
}

// Undoes QueueFocusLoss in reverse order: resume first, then focus.
void GmaCore::QueueFocusGain() {
    if (!relay.open()) return;
    engine.QueueApplicationPause(false);
    engine.QueueApplicationFocus(true);
}

sdk::ScreenMetrics GmaCore::Screen() const {
    const engine::Application& app = engine.application();
    return sdk::ScreenMetrics{app.screenWidth, app.screenHeight, app.screenDpi};
}

}  // namespace gma::detail
