#pragma once
// Stand-in for the AppLovin MAX SDK of a phone: one instance per engine, created by the package
// (or a test). Ad units are addressed by their id, as in the vendor's API. Initialization, loads
// and refreshes complete after a latency on the SDK's worker thread ("max-worker"), and every event
// (MaxSdkCallbacks) is raised there, unless SetInvokeEventsOnMainThread(true) routes them through
// the engine's platform queue to the main thread.
//
// Banners and MRECs are created hidden and load at once; they refresh themselves every
// "ad_refresh_seconds" (10 to 120; else the profile's interval) while auto refresh is on, and each
// refresh raises the loaded or load-failed event again. Loads fail until the SDK is initialized.
// A full-screen ad shows as an overlay (network, format, countdown, close button) and raises the
// application's focus loss and pause; its close raises the resume and focus gain. While it is on
// screen the game is suspended under it and it takes every touch and key (FullScreenAdCover). A
// rewarded ad pays only when watched to the end.
//
// Calls: any thread unless marked main thread. Must not outlive the engine.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "sdk/common/AdNetworkProfile.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/EventRelay.h"
#include "sdk/common/FullScreenAdCover.h"
#include "sdk/common/SdkWorker.h"
#include "sdk/common/SimulatedAdNetwork.h"
#include "sdk/max/MaxSdkCallbacks.h"
#include "sdk/max/MaxTypes.h"

namespace engine {
class Engine;
}

namespace applovin {

// A banner's or MREC's settings and state, for tests and tools.
struct AdViewState {
    sdk::AdFormat format = sdk::AdFormat::Banner;
    AdViewPosition position = AdViewPosition::TopLeft;
    float widthDp = 0;  // 0: the SDK's own width
    std::map<std::string, std::string> extraParameters;
    bool autoRefresh = true;
    bool visible = false;  // shown (drawn once a creative has loaded)
    bool loaded = false;   // a creative has loaded
    double refreshSeconds = 0;
};

struct MaxStats {
    // Loads asked for; creating a banner or MREC counts as its first load.
    std::array<int, sdk::kAdFormatCount> loadRequests{};
    std::array<int, sdk::kAdFormatCount> refreshes{};
    std::array<int, sdk::kAdFormatCount> shows{};
    int initializeCalls = 0;
    int tabletQueries = 0;
};

class MaxSdk final : public sdk::OverlaySource {
public:
    enum class Debugger { Mediation, Creative };

    explicit MaxSdk(engine::Engine& engine);
    MaxSdk(engine::Engine& engine, sdk::AdNetworkProfile profile);
    ~MaxSdk() override;
    MaxSdk(const MaxSdk&) = delete;
    MaxSdk& operator=(const MaxSdk&) = delete;

    // Subscribe with +=, unsubscribe with -= and the returned id.
    MaxSdkCallbacks& Callbacks() { return callbacks_; }

    // --- SDK -----------------------------------------------------------------------------------
    // InvokeEventsOnUnityMainThread. Off (the default): events on the MAX worker thread.
    void SetInvokeEventsOnMainThread(bool on);
    bool invokeEventsOnMainThread() const;
    // Verbose: the stand-in logs each operation and event ("[AppLovinSdk] ...").
    void SetVerboseLogging(bool on);
    bool IsVerboseLoggingEnabled() const;
    // Raises OnSdkInitializedEvent once initialization has finished (never with initNeverCompletes).
    void InitializeSdk(std::vector<std::string> adUnitIds = {});
    bool IsInitialized() const;
    // Panels listing the ad units (mediation) or the ads shown (creative); a person closes them.
    void ShowMediationDebugger();
    void ShowCreativeDebugger();
    void SetCreativeDebuggerEnabled(bool enabled);
    bool creativeDebuggerEnabled() const;
    bool CloseDebugger();
    std::optional<Debugger> debuggerShowing() const;
    void SetHasUserConsent(bool hasUserConsent);
    bool HasUserConsent() const;
    bool IsUserConsentSet() const;
    void SetDoNotSell(bool doNotSell);
    bool IsDoNotSell() const;
    bool IsDoNotSellSet() const;
    bool IsTablet() const;

    // --- Banners -------------------------------------------------------------------------------
    void CreateBanner(const std::string& adUnitId, AdViewPosition position);
    void SetBannerWidth(const std::string& adUnitId, float widthDp);
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    void StartBannerAutoRefresh(const std::string& adUnitId);
    void StopBannerAutoRefresh(const std::string& adUnitId);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);
    void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position);

    // --- MRECs (300 x 250) ---------------------------------------------------------------------
    void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    void SetMRecExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void StartMRecAutoRefresh(const std::string& adUnitId);
    void StopMRecAutoRefresh(const std::string& adUnitId);
    void ShowMRec(const std::string& adUnitId);
    void HideMRec(const std::string& adUnitId);
    void DestroyMRec(const std::string& adUnitId);
    void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position);

    // --- Interstitial, rewarded, app-open --------------------------------------------------------
    // A load while one is loading or ready is ignored. A show that is not ready raises the
    // display-failed event.
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                          const std::string& customData = {});
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {});
    void LoadAppOpenAd(const std::string& adUnitId);
    bool IsAppOpenAdReady(const std::string& adUnitId) const;
    void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                       const std::string& customData = {});

    // --- Simulation ------------------------------------------------------------------------------
    void SetProfile(sdk::AdNetworkProfile profile);
    sdk::AdNetworkProfile profile() const;
    // Whether a full-screen ad closes itself when its countdown ends (default: headless only).
    void SetAutoCloseFullScreen(bool on);
    // Whether the game is suspended under a full-screen ad (default on, as on the phone). Main thread.
    void SetFullScreenSuspendsGame(bool on) { cover_.SetEnabled(on); }
    std::optional<AdViewState> adViewState(const std::string& adUnitId) const;
    MaxStats stats() const;
    std::thread::id workerThreadId() const { return worker_.threadId(); }

    // --- What a person sees (OverlaySource), main thread ------------------------------------------
    using sdk::OverlaySource::VisibleBanners;
    void VisibleBanners(std::vector<sdk::BannerOverlay>& out) const override;
    using sdk::OverlaySource::CurrentFullScreen;
    bool CurrentFullScreen(sdk::FullScreenOverlay& out) const override;
    std::optional<sdk::PanelOverlay> CurrentPanel() const override;  // the debugger
    bool CloseFullScreenAd() override;
    bool ClickBanner(int overlayId) override;
    bool PressPanelButton(int index) override;  // 0 closes the debugger

    // Main thread. Joins the worker and closes event delivery: no handler runs after this returns.
    void Shutdown();

private:
    struct AdView {
        sdk::AdFormat format = sdk::AdFormat::Banner;
        int overlayId = 0;
        std::uint64_t generation = 0;
        AdViewPosition position = AdViewPosition::TopLeft;
        float widthDp = 0;
        // Looked up by literal key each frame: the transparent compare builds no string for it
        // ("adaptive_banner" is past the short-string buffer of a 32-bit libc++, as in the browser).
        std::map<std::string, std::string, std::less<>> extras;
        std::optional<int> refreshSeconds;  // from "ad_refresh_seconds"
        bool autoRefresh = true;
        bool visible = false;
        bool loading = false;
        bool impressionPending = false;
        std::optional<AdInfo> creative;
        sdk::SdkWorker::TimerId refreshTimer = 0;
    };
    struct Slot {
        sdk::AdFormat format = sdk::AdFormat::Interstitial;
        std::uint64_t generation = 0;
        bool loading = false;
        std::optional<AdInfo> ready;
    };
    struct Showing {
        sdk::AdFormat format = sdk::AdFormat::Interstitial;
        AdInfo info;  // its AdUnitIdentifier is the unit shown
        std::uint64_t serial = 0;
        double endsAt = 0;
        double closeButtonAt = 0;  // when its close button shows
        bool ended = false;
        bool silent = false;  // fault: never reports back
    };

    template <class... Args>
    void Verbose(fmt::format_string<Args...> format, Args&&... args) const {
        if (verbose_.load()) LogVerbose(fmt::format(format, std::forward<Args>(args)...));
    }
    void LogVerbose(const std::string& line) const;

    sdk::SdkWorker::TimerId Schedule(double delay, sdk::SdkWorker::Action action);
    void Deliver(sdk::EventRelay::Raise raise) { relay_.Deliver(std::move(raise)); }
    AdViewCallbacks& ViewEvents(sdk::AdFormat format);
    FullScreenCallbacks& FullScreenEvents(sdk::AdFormat format);
    AdInfo MakeInfoLocked(const std::string& unitId, sdk::AdFormat format, const sdk::LoadOutcome& outcome);
    static ErrorInfo LoadError(const sdk::LoadOutcome& outcome, bool initialized);

    // Ad views (MaxSdkAdViews.cpp). Callers of *Locked hold mutex_.
    void CreateView(sdk::AdFormat format, const std::string& unitId, AdViewPosition position);
    AdView* FindView(sdk::AdFormat format, const std::string& unitId, const char* operation);
    void SetViewExtra(sdk::AdFormat format, const std::string& unitId, const std::string& key,
                      const std::string& value);
    void StartViewRefresh(sdk::AdFormat format, const std::string& unitId);
    void StopViewRefresh(sdk::AdFormat format, const std::string& unitId);
    void ShowView(sdk::AdFormat format, const std::string& unitId);
    void HideView(sdk::AdFormat format, const std::string& unitId);
    void DestroyView(sdk::AdFormat format, const std::string& unitId);
    void MoveView(sdk::AdFormat format, const std::string& unitId, AdViewPosition position);
    void StartViewLoadLocked(const std::string& unitId, AdView& view);
    void CompleteViewLoad(const std::string& unitId, std::uint64_t generation,
                          const sdk::LoadOutcome& outcome, bool initialized);
    void RefreshView(const std::string& unitId, std::uint64_t generation);
    void ScheduleRefreshLocked(const std::string& unitId, AdView& view);
    double RefreshSecondsLocked(const AdView& view) const;
    void DeliverViewImpression(const std::string& unitId, sdk::AdFormat format, const AdInfo& info);
    void LayoutPx(const AdView& view, const sdk::ScreenMetrics& screen, float& widthPx,
                  float& heightPx) const;

    // Full-screen ads (MaxSdkFullScreen.cpp).
    void LoadFullScreen(sdk::AdFormat format, const std::string& unitId);
    bool IsReady(sdk::AdFormat format, const std::string& unitId) const;
    void ShowFullScreen(sdk::AdFormat format, const std::string& unitId, const std::string& placement);
    void CompleteFullScreenLoad(const std::string& unitId, std::uint64_t generation,
                                const sdk::LoadOutcome& outcome, bool initialized);
    void AlreadyShowingLocked(sdk::AdFormat format, const std::string& unitId);
    void DisplayFailedLocked(sdk::AdFormat format, const std::string& unitId, ErrorCode code,
                             const char* message, AdInfo info);
    // Worker thread: hands the display-failed event over with its error.
    void RaiseDisplayFailed(FullScreenCallbacks& events, ErrorCode code, const char* message, AdInfo info);
    // A show of a unit with no ad ready: the warning and the display-failed event.
    void NotReadyLocked(sdk::AdFormat format, const std::string& unitId, const std::string& placement);
    void OpenFullScreen(std::uint64_t serial);
    void EndFullScreen(std::uint64_t serial);
    void CloseFullScreenNow(std::uint64_t serial);

    engine::Engine& engine_;
    // While its full-screen ad is on screen the game is suspended and the ad takes the input.
    sdk::FullScreenAdCover cover_{engine_, *this};
    MaxSdkCallbacks callbacks_;
    sdk::EventRelay relay_;
    sdk::SdkWorker worker_;
    std::atomic<bool> verbose_{false};

    mutable std::mutex mutex_;
    // guarded
    sdk::SimulatedAdNetwork network_;
    enum class InitState { NotStarted, Running, Done } initState_ = InitState::NotStarted;
    std::vector<std::string> initUnits_;
    std::optional<bool> hasUserConsent_;
    std::optional<bool> doNotSell_;
    bool creativeDebuggerEnabled_ = true;
    std::optional<Debugger> debugger_;
    std::map<std::string, AdView> views_;
    std::map<std::string, Slot> slots_;
    std::optional<Showing> showing_;
    std::deque<AdInfo> recentlyShown_;  // for the creative debugger
    std::uint64_t nextGeneration_ = 1;
    std::uint64_t nextShowSerial_ = 1;
    std::uint64_t nextCreative_ = 1;
    int nextOverlayId_ = 1;
    bool autoCloseFullScreen_ = true;
    bool shutDown_ = false;
    mutable MaxStats stats_;
};

}  // namespace applovin
