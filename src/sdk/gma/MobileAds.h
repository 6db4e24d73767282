#pragma once
// Stand-in for the Google Mobile Ads SDK of a phone: one instance per engine, created by the
// package (or a test) and passed to the ad objects it makes. Loads, refreshes and initialization
// complete after a latency on the SDK's worker thread ("gma-worker"), and every event is raised
// there unless the main-thread forwarding is switched on, in which case it arrives on the main
// thread through the engine's platform queue at the start of the next frame.
//
// Settings and calls: main thread unless a comment says otherwise. Must not outlive the engine;
// ad objects may outlive it (their calls then do nothing).
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "sdk/common/AdNetworkProfile.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/FullScreenAdCover.h"
#include "sdk/gma/GmaCore.h"
#include "sdk/gma/GmaTypes.h"

namespace engine {
class Engine;
}

namespace gma {

class MobileAds final : public sdk::OverlaySource {
public:
    explicit MobileAds(engine::Engine& engine);
    MobileAds(engine::Engine& engine, sdk::AdNetworkProfile profile);
    ~MobileAds() override;
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // --- The vendor's operations --------------------------------------------------------------
    void SetRequestConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration GetRequestConfiguration() const;
    // iOS only: pause the app while a full-screen ad shows. Recorded; no effect on this platform.
    void SetiOSAppPauseOnBackground(bool pause);
    bool iOSAppPauseOnBackground() const;
    // RaiseAdEventsOnUnityMainThread. Off (the default): events are raised on the GMA worker
    // thread. On: they are posted to the engine's platform queue and raised on the main thread.
    void SetRaiseAdEventsOnMainThread(bool on);
    bool raiseAdEventsOnMainThread() const;
    // Starts the SDK. `onComplete` is called on the GMA worker thread (main thread with forwarding
    // on) once initialization has finished; a call after that completes at once. A profile with
    // initNeverCompletes never calls it. Loads do not wait for initialization.
    void Initialize(InitializationCallback onComplete);
    bool initialized() const;  // any thread

    // --- Simulation ------------------------------------------------------------------------------
    void SetProfile(sdk::AdNetworkProfile profile);
    sdk::AdNetworkProfile profile() const;  // with the fault counters left
    // Whether a full-screen ad closes by itself once its countdown has run out. Default: on
    // headless runs (simulated clock), off in the window (a person closes it).
    void SetAutoCloseFullScreen(bool on);
    // Whether the game is suspended under a full-screen ad (default on, as on the phone).
    void SetFullScreenSuspendsGame(bool on) { cover_.SetEnabled(on); }
    // A person collapses an expanded collapsible banner: raises its full-screen-closed event.
    bool CollapseBanner(int overlayId);
    GmaStats stats() const;
    std::thread::id workerThreadId() const;

    // --- What a person sees (OverlaySource) ---------------------------------------------------
    using sdk::OverlaySource::VisibleBanners;
    void VisibleBanners(std::vector<sdk::BannerOverlay>& out) const override;
    using sdk::OverlaySource::CurrentFullScreen;
    bool CurrentFullScreen(sdk::FullScreenOverlay& out) const override;
    std::optional<sdk::PanelOverlay> CurrentPanel() const override { return std::nullopt; }
    bool CloseFullScreenAd() override;
    bool ClickBanner(int overlayId) override;

    // Stops the worker (joined; pending loads are dropped) and closes event delivery: no handler
    // runs after this returns. The destructor calls it.
    void Shutdown();

    // For the ad objects.
    const std::shared_ptr<detail::GmaCore>& core() const { return core_; }

private:
    std::shared_ptr<detail::GmaCore> core_;
    // While its full-screen ad is on screen the game is suspended and the ad takes the input.
    sdk::FullScreenAdCover cover_{core_->engine, *this};
    mutable std::vector<std::shared_ptr<BannerView>> visibleViews_;  // VisibleBanners' own, kept warm
};

}  // namespace gma
