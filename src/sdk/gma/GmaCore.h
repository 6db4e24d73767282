#pragma once
// Shared state of one Google Mobile Ads stand-in. MobileAds owns it; every ad object keeps it alive
// too, so that an ad outliving the SDK fails safe (its calls become no-ops) instead of crashing.
// Everything marked "guarded" is read and written under `mutex`. Never call a handler while holding
// it: handlers may call back into the SDK.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/common/AdNetworkProfile.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/EventRelay.h"
#include "sdk/common/SdkWorker.h"
#include "sdk/common/SimulatedAdNetwork.h"
#include "sdk/gma/GmaTypes.h"

namespace engine {
class Engine;
}

namespace gma {

class BannerView;
class FullScreenAd;

// What a test can ask the stand-in about the requests it was given.
struct GmaStats {
    std::array<int, sdk::kAdFormatCount> loadRequests{};  // LoadAd / Load calls (refreshes not counted)
    std::array<int, sdk::kAdFormatCount> refreshes{};     // automatic banner refreshes
    std::array<int, sdk::kAdFormatCount> shows{};         // Show calls on full-screen ads
    std::array<int, sdk::kAdFormatCount> loadFailures{};  // loads and refreshes answered with an error
    std::array<std::string, sdk::kAdFormatCount> lastLoadError{};  // the message of the latest one
    std::array<std::optional<AdRequest>, sdk::kAdFormatCount> lastRequests{};
    int initializeCalls = 0;
};

namespace detail {

// The error a failed load answers with: an empty unit id, no fill, no connection or a network error.
LoadAdError LoadFailure(const sdk::LoadOutcome& outcome, bool emptyUnitId);

class GmaCore {
public:
    GmaCore(engine::Engine& engine, sdk::AdNetworkProfile profile);

    // Any thread: true once Shutdown has begun.
    bool shutDown() const { return shutDown_.load(); }
    // Main thread. Idempotent.
    void Shutdown();

    // Any thread; dropped after shut-down.
    sdk::SdkWorker::TimerId Schedule(double delaySeconds, sdk::SdkWorker::Action action);
    void Cancel(sdk::SdkWorker::TimerId id);
    // Worker thread: hands an event over (now on this thread, or through the platform queue).
    void Deliver(sdk::EventRelay::Raise raise) { relay.Deliver(std::move(raise)); }
    // Worker thread: the phone's focus and pause changes around a full-screen ad.
    void QueueFocusLoss();
    void QueueFocusGain();
    // Main thread.
    sdk::ScreenMetrics Screen() const;
    double Now() const { return worker.Now(); }

    // Full-screen lifecycle (FullScreenAd.cpp).
    void ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward);
    // With `mutex` held: counts a failed load of `format`.
    void CountLoadFailureLocked(sdk::AdFormat format, const LoadAdError& error);
    bool CloseFullScreen();

    engine::Engine& engine;
    mutable std::mutex mutex;
    sdk::EventRelay relay;
    sdk::SdkWorker worker;

    // guarded
    sdk::SimulatedAdNetwork network;
    RequestConfiguration requestConfiguration;
    bool iosAppPauseOnBackground = false;
    enum class InitState { NotStarted, Running, Done } initState = InitState::NotStarted;
    std::vector<InitializationCallback> initWaiting;
    static constexpr std::size_t kInitWaitingRoom = 4;
    std::vector<std::weak_ptr<BannerView>> banners;
    int nextOverlayId = 1;
    bool autoCloseFullScreen = true;
    GmaStats stats;

    struct Showing {
        std::shared_ptr<FullScreenAd> ad;
        std::uint64_t serial = 0;
        double endsAt = 0;
        double closeButtonAt = 0;  // when its close button shows
        RewardCallback onReward;
        bool ended = false;   // the countdown has run out
        bool silent = false;  // fault: never reports back
    };
    std::optional<Showing> showing;  // guarded
    std::uint64_t nextShowSerial = 1;

private:
    void OpenFullScreen(std::uint64_t serial);
    void EndFullScreen(std::uint64_t serial);
    void CloseFullScreenNow(std::uint64_t serial);

    std::atomic<bool> shutDown_{false};
};

}  // namespace detail
}  // namespace gma
