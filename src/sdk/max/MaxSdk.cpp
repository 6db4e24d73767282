/*
 * Holds the core of a simulated ad SDK: startup and shutdown, consent flags, the debugger panels,
 * and helpers that turn load outcomes into ad info or errors. InitializeSdk moves initState_ from
 * NotStarted to Running, and a delayed worker action moves it to Done and raises the event through
 * relay_. State shared between threads is guarded by mutex_, which is not recursive; verbose_ is
 * atomic, so logging works with or without the lock. Shutdown closes delivery first and then joins
 * the worker.
 */
#include "sdk/max/MaxSdk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/common/NetworkLink.h"

namespace applovin {
namespace {
constexpr std::uint64_t kSeedSalt = 0x4d41582d53444b32ull;

// Keeps "never set" apart from an explicit false, which the plain getters merge.
const char* YesNo(const std::optional<bool>& v) {
    return !v ? "not set" : *v ? "true" : "false";
}

// The return after the switch serves values outside the enum. Leaving out a default lets compilers
// warn when a new format has no label.
std::string_view Label(sdk::AdFormat format) {
    switch (format) {
        case sdk::AdFormat::Banner:
            return "BANNER";
        case sdk::AdFormat::MRec:
            return "MREC";
        case sdk::AdFormat::Interstitial:
            return "INTER";
        case sdk::AdFormat::Rewarded:
            return "REWARDED";
        case sdk::AdFormat::AppOpen:
            return "APPOPEN";
    }
    return "BANNER";
}
}  // namespace

MaxSdk::MaxSdk(engine::Engine& engine) : MaxSdk(engine, sdk::DefaultMaxProfile()) {}

// The salt is mixed into the engine's seed by XOR, so the same engine seed gives the network the
// same seed on each run. Full-screen ads start out closing themselves only when the engine's clock
// is simulated.
MaxSdk::MaxSdk(engine::Engine& engine, sdk::AdNetworkProfile profile)
    : engine_(engine),
      relay_(engine.platformQueue()),
      worker_(engine, "max-worker"),
      network_("MAX", "AppLovin", engine.options().seed ^ kSeedSalt, std::move(profile)),
      autoCloseFullScreen_(engine.realtimeClock().simulated()) {
    network_.SetConnection(sdk::NetworkLink::Of(engine).state());
}

MaxSdk::~MaxSdk() {
    Shutdown();
}

// Can be called repeatedly: the flag lets only the first call through, and the destructor relies
// on that.
void MaxSdk::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (shutDown_) return;
        shutDown_ = true;
    }
    // Closing the relay first makes Schedule refuse new work. The worker is then stopped without
    // mutex_ held, because queued actions lock it and a join under the lock could hang.
    relay_.Close();
    worker_.Stop();
    cover_.Stop();
    std::lock_guard lock(mutex_);
    showing_.reset();
}

void MaxSdk::LogVerbose(const std::string& line) const {
    engine::Log::Info("[AppLovinSdk] {}", line);
}

// Returns 0 when the relay is closed, meaning nothing was queued. It doesn't lock mutex_, so it
// can be called with the lock held, as InitializeSdk does.
sdk::SdkWorker::TimerId MaxSdk::Schedule(double delay, sdk::SdkWorker::Action action) {
    if (!relay_.open()) return 0;
    return worker_.Schedule(delay, std::move(action));
}

// Any format other than MRec gets the banner events, so callers must pass only ad-view formats.
AdViewCallbacks& MaxSdk::ViewEvents(sdk::AdFormat format) {
    return format == sdk::AdFormat::MRec ? callbacks_.MRec : callbacks_.Banner;
}

FullScreenCallbacks& MaxSdk::FullScreenEvents(sdk::AdFormat format) {
    switch (format) {
        case sdk::AdFormat::Rewarded:
            return callbacks_.Rewarded;
        case sdk::AdFormat::AppOpen:
            return callbacks_.AppOpen;
        // Interstitial is also the fallback for Banner and MRec, which have no full-screen events
        // of their own.
        default:
            return callbacks_.Interstitial;
    }
}

// The caller must hold mutex_, because nextCreative_ is advanced here. The counter is shared by
// all ad units and formats: the first call yields "sim-creative-1" and the next "sim-creative-2",
// whichever unit asks.
AdInfo MaxSdk::MakeInfoLocked(const std::string& unitId, sdk::AdFormat format,
                              const sdk::LoadOutcome& outcome) {
    AdInfo info;
    info.AdUnitIdentifier = unitId;
    info.AdFormat = std::string(Label(format));
    info.NetworkName = outcome.network;
    info.CreativeIdentifier = fmt::format("sim-creative-{}", nextCreative_++);
    info.Revenue = outcome.revenue;
    info.RevenuePrecision = "estimated";
    return info;
}

// A missing initialization wins over the outcome, so a load made too early reports
// SdkNotInitialized even if the network would also have failed. The flag is passed in, so this
// static function needs no lock. The last branch takes every remaining result, so call it only for
// loads that failed.
ErrorInfo MaxSdk::LoadError(const sdk::LoadOutcome& outcome, bool initialized) {
    ErrorInfo e;
    if (!initialized) {
        e.Code = ErrorCode::SdkNotInitialized;
        e.Message = "The SDK has not been initialized.";
    } else if (outcome.result == sdk::LoadResult::NoConnection) {
        e.Code = ErrorCode::NoNetwork;
        e.Message = "No network connection";
        e.AdLoadFailureInfo = "The device is not connected to the internet.";
    } else if (outcome.result == sdk::LoadResult::NoFill) {
        e.Code = ErrorCode::NoFill;
        e.Message = "No Fill";
        e.AdLoadFailureInfo = "No network filled the request.";
    } else {
        e.Code = ErrorCode::NetworkError;
        e.Message = "Network error";
        e.MediatedNetworkErrorCode = -1009;
        e.MediatedNetworkErrorMessage = "The network connection was lost.";
    }
    return e;
}

void MaxSdk::SetInvokeEventsOnMainThread(bool on) {
    relay_.SetMainThread(on);
}
bool MaxSdk::invokeEventsOnMainThread() const {
    return relay_.mainThread();
}

void MaxSdk::SetVerboseLogging(bool on) {
    verbose_.store(on);
    // The flag is stored first, so switching on logs this line while switching off logs nothing.
    Verbose("verbose logging on");
}
bool MaxSdk::IsVerboseLoggingEnabled() const {
    return verbose_.load();
}

// Only the first call has an effect; later ones are counted and warned about, and their unit list
// is dropped. With initNeverCompletes the state stays Running, so calling again doesn't restart
// it.
void MaxSdk::InitializeSdk(std::vector<std::string> adUnitIds) {
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    ++stats_.initializeCalls;
    if (initState_ != InitState::NotStarted) {
        engine::Log::Warning("[AppLovinSdk] InitializeSdk called again; ignored");
        return;
    }
    initState_ = InitState::Running;
    initUnits_ = std::move(adUnitIds);
    Verbose("initializing with {} ad unit(s)", initUnits_.size());
    if (network_.profile().initNeverCompletes) {
        engine::Log::Info("[AppLovinSdk] initialization will never complete (simulated fault)");
        return;
    }
    // Queued with mutex_ held, which works because the action runs later on the worker and takes
    // the lock itself. The latency is fixed here; a later SetProfile doesn't change it.
    Schedule(network_.profile().initLatencySeconds, [this] {
        {
            std::lock_guard lock(mutex_);
            initState_ = InitState::Done;
        }
        // The state is already Done and the lock released, so a handler of the event sees
        // IsInitialized() return true and can call the SDK without deadlock.
        Verbose("SDK initialized");
        SdkConfiguration configuration{true, "US", false};
        Deliver([this, configuration] { callbacks_.OnSdkInitializedEvent.Raise(configuration); });
    });
}

bool MaxSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initState_ == InitState::Done;
}

void MaxSdk::ShowMediationDebugger() {
    std::lock_guard lock(mutex_);
    // There is a single debugger slot, so opening one debugger replaces the other.
    debugger_ = Debugger::Mediation;
    Verbose("mediation debugger shown");
}

void MaxSdk::ShowCreativeDebugger() {
    std::lock_guard lock(mutex_);
    debugger_ = Debugger::Creative;
    Verbose("creative debugger shown");
}

void MaxSdk::SetCreativeDebuggerEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    creativeDebuggerEnabled_ = enabled;
}

bool MaxSdk::creativeDebuggerEnabled() const {
    std::lock_guard lock(mutex_);
    return creativeDebuggerEnabled_;
}

// Returns whether a debugger was open, which PressPanelButton passes on as "the press did
// something".
bool MaxSdk::CloseDebugger() {
    std::lock_guard lock(mutex_);
    bool was = debugger_.has_value();
    debugger_.reset();
    return was;
}

bool MaxSdk::PressPanelButton(int index) {
    // Any other index stops at the comparison and leaves the debugger open.
    return index == 0 && CloseDebugger();
}

std::optional<MaxSdk::Debugger> MaxSdk::debuggerShowing() const {
    std::lock_guard lock(mutex_);
    return debugger_;
}

void MaxSdk::SetHasUserConsent(bool hasUserConsent) {
    std::lock_guard lock(mutex_);
    hasUserConsent_ = hasUserConsent;
    Verbose("has user consent: {}", hasUserConsent);
}
bool MaxSdk::HasUserConsent() const {
    std::lock_guard lock(mutex_);
    // False covers both "refused" and "never asked"; IsUserConsentSet tells them apart. After
    // SetHasUserConsent(false) this is still false, but IsUserConsentSet is true. The do-not-sell
    // pair works the same way.
    return hasUserConsent_.value_or(false);
}
bool MaxSdk::IsUserConsentSet() const {
    std::lock_guard lock(mutex_);
    return hasUserConsent_.has_value();
}

void MaxSdk::SetDoNotSell(bool doNotSell) {
    std::lock_guard lock(mutex_);
    doNotSell_ = doNotSell;
    Verbose("do not sell: {}", doNotSell);
}
bool MaxSdk::IsDoNotSell() const {
    std::lock_guard lock(mutex_);
    return doNotSell_.value_or(false);
}
bool MaxSdk::IsDoNotSellSet() const {
    std::lock_guard lock(mutex_);
    return doNotSell_.has_value();
}

bool MaxSdk::IsTablet() const {
    std::lock_guard lock(mutex_);
    // A const query that still counts itself, which is why stats_ is mutable.
    ++stats_.tabletQueries;
    return network_.profile().isTablet;
}

void MaxSdk::SetProfile(sdk::AdNetworkProfile profile) {
    std::lock_guard lock(mutex_);
    network_.SetProfile(std::move(profile));
}

sdk::AdNetworkProfile MaxSdk::profile() const {
    std::lock_guard lock(mutex_);
    return network_.profile();
}

// Switching this on also has to deal with an ad whose countdown is already over, so its close is
// queued here. An ad still counting down gets nothing queued by this call.
void MaxSdk::SetAutoCloseFullScreen(bool on) {
    std::uint64_t closeSerial = 0;
    {
        std::lock_guard lock(mutex_);
        autoCloseFullScreen_ = on;
        // Show serials start at 1, so 0 can stand for "nothing to close". The serial is copied so
        // the queued close names this show and not whichever ad is on screen later.
        if (on && showing_ && showing_->ended) closeSerial = showing_->serial;
    }
    if (closeSerial) Schedule(0.0, [this, closeSerial] { CloseFullScreenNow(closeSerial); });
}

MaxStats MaxSdk::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

// Builds the open debugger's panel afresh from the guarded state on each call, or returns nothing
// when none is open. The single "Close" button is index 0, the one PressPanelButton accepts.
std::optional<sdk::PanelOverlay> MaxSdk::CurrentPanel() const {
    std::lock_guard lock(mutex_);
    if (!debugger_) return std::nullopt;
    sdk::PanelOverlay panel;
    panel.buttons = {"Close"};
    if (*debugger_ == Debugger::Creative) {
        panel.title = "MAX Creative Debugger";
        if (recentlyShown_.empty()) panel.lines.emplace_back("No ads shown yet.");
        for (const AdInfo& info : recentlyShown_)
            panel.lines.push_back(fmt::format("{}  {}  {}  {}", info.AdFormat, info.AdUnitIdentifier,
                                              info.NetworkName, info.CreativeIdentifier));
        return panel;
    }
    panel.title = "MAX Mediation Debugger";
    panel.lines.push_back(fmt::format("SDK: {}", initState_ == InitState::Done      ? "initialized"
                                                 : initState_ == InitState::Running ? "initializing"
                                                                                    : "not initialized"));
    panel.lines.push_back(
        fmt::format("Has user consent: {}  Do not sell: {}", YesNo(hasUserConsent_), YesNo(doNotSell_)));
    // Collects the units that already have a row, so the last loop adds only unused ones. After
    // InitializeSdk({"a", "b"}) and a banner created for "a", "a" shows its load state and "b"
    // shows "not used yet".
    std::vector<std::string> listed;
    for (const auto& [unit, view] : views_) {
        listed.push_back(unit);
        // The creative is tested before the loading flag, so a view that refreshes while it still
        // has an ad reads "loaded". The slots below put ready before loading in the same way.
        panel.lines.push_back(fmt::format("{}  {}  {}", Label(view.format), unit,
                                          view.creative  ? "loaded (" + view.creative->NetworkName + ")"
                                          : view.loading ? std::string("loading")
                                                         : std::string("not loaded")));
    }
    for (const auto& [unit, slot] : slots_) {
        listed.push_back(unit);
        panel.lines.push_back(fmt::format("{}  {}  {}", Label(slot.format), unit,
                                          slot.ready     ? "ready (" + slot.ready->NetworkName + ")"
                                          : slot.loading ? std::string("loading")
                                                         : std::string("not loaded")));
    }
    // Units used without being passed to InitializeSdk have their rows from the loops above; this
    // one covers only those that were announced.
    for (const std::string& unit : initUnits_)
        if (std::find(listed.begin(), listed.end(), unit) == listed.end())
            panel.lines.push_back(fmt::format("{}  not used yet", unit));
    return panel;
}

}  // namespace applovin
