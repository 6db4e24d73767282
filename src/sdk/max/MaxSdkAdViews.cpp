// Banners and MRECs of the MAX stand-in.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/max/MaxSdk.h"

namespace applovin {
namespace {
// These bounds apply only to a value set through the "ad_refresh_seconds" extra parameter: "5"
// becomes 10 and "300" becomes 120. The interval from the network profile is used as it is.
constexpr int kMinRefreshSeconds = 10;
constexpr int kMaxRefreshSeconds = 120;

const char* ViewName(sdk::AdFormat format) {
    return format == sdk::AdFormat::MRec ? "MREC" : "banner";
}
}  // namespace

// The public banner and MREC methods come in pairs that only add the format; locking and checks
// happen in the shared private method. The format goes along so that FindView can refuse a banner
// call made on an MREC unit, and the reverse.
void MaxSdk::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    CreateView(sdk::AdFormat::Banner, adUnitId, position);
}
void MaxSdk::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    CreateView(sdk::AdFormat::MRec, adUnitId, position);
}
void MaxSdk::SetBannerExtraParameter(const std::string& id, const std::string& key,
                                     const std::string& value) {
    SetViewExtra(sdk::AdFormat::Banner, id, key, value);
}
void MaxSdk::SetMRecExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    SetViewExtra(sdk::AdFormat::MRec, id, key, value);
}
void MaxSdk::StartBannerAutoRefresh(const std::string& id) {
    StartViewRefresh(sdk::AdFormat::Banner, id);
}
void MaxSdk::StartMRecAutoRefresh(const std::string& id) {
    StartViewRefresh(sdk::AdFormat::MRec, id);
}
void MaxSdk::StopBannerAutoRefresh(const std::string& id) {
    StopViewRefresh(sdk::AdFormat::Banner, id);
}
void MaxSdk::StopMRecAutoRefresh(const std::string& id) {
    StopViewRefresh(sdk::AdFormat::MRec, id);
}
void MaxSdk::ShowBanner(const std::string& id) {
    ShowView(sdk::AdFormat::Banner, id);
}
void MaxSdk::ShowMRec(const std::string& id) {
    ShowView(sdk::AdFormat::MRec, id);
}
void MaxSdk::HideBanner(const std::string& id) {
    HideView(sdk::AdFormat::Banner, id);
}
void MaxSdk::HideMRec(const std::string& id) {
    HideView(sdk::AdFormat::MRec, id);
}
void MaxSdk::DestroyBanner(const std::string& id) {
    DestroyView(sdk::AdFormat::Banner, id);
}
void MaxSdk::DestroyMRec(const std::string& id) {
    DestroyView(sdk::AdFormat::MRec, id);
}
void MaxSdk::UpdateBannerPosition(const std::string& id, AdViewPosition p) {
    MoveView(sdk::AdFormat::Banner, id, p);
}
void MaxSdk::UpdateMRecPosition(const std::string& id, AdViewPosition p) {
    MoveView(sdk::AdFormat::MRec, id, p);
}

// Only banners take a width, as LayoutPx gives an MREC a fixed 300 x 250 dp.
void MaxSdk::SetBannerWidth(const std::string& adUnitId, float widthDp) {
    std::lock_guard lock(mutex_);
    AdView* view = FindView(sdk::AdFormat::Banner, adUnitId, "SetBannerWidth");
    if (!view) return;
    // Zero, negative numbers and NaN all fail the first comparison, while infinity passes it and
    // is caught by isfinite. LayoutPx depends on this: it takes a width that is not above zero to
    // mean that none was set.
    if (!(widthDp > 0.f) || !std::isfinite(widthDp)) {
        engine::Log::Warning("[AppLovinSdk] SetBannerWidth({}, {}): the width must be positive; ignored",
                             adUnitId, widthDp);
        return;
    }
    view->widthDp = widthDp;
    Verbose("banner {} width {}", adUnitId, widthDp);
}

// Returns a copy made under the lock, so the caller can keep it while the worker changes the view.
// The refresh interval in it is the one in effect, whether it came from the extra parameter or the
// profile.
std::optional<AdViewState> MaxSdk::adViewState(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    auto it = views_.find(adUnitId);
    if (it == views_.end()) return std::nullopt;
    const AdView& v = it->second;
    return AdViewState{v.format,
                       v.position,
                       v.widthDp,
                       {v.extras.begin(), v.extras.end()},
                       v.autoRefresh,
                       v.visible,
                       v.creative.has_value(),
                       RefreshSecondsLocked(v)};
}

// The caller must hold mutex_ and use the pointer only while holding it, because it points into
// views_ and DestroyView erases the entry. A unit that exists with the other format counts as not
// found; operation only names the call in the warning.
MaxSdk::AdView* MaxSdk::FindView(sdk::AdFormat format, const std::string& unitId, const char* operation) {
    auto it = views_.find(unitId);
    if (it == views_.end() || it->second.format != format) {
        engine::Log::Warning("[AppLovinSdk] {}: no {} was created for ad unit \"{}\"", operation,
                             ViewName(format), unitId);
        return nullptr;
    }
    return &it->second;
}

// Creating a view also starts its first load, without waiting for a Show call.
void MaxSdk::CreateView(sdk::AdFormat format, const std::string& unitId, AdViewPosition position) {
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    if (unitId.empty()) {
        engine::Log::Error("[AppLovinSdk] cannot create a {} without an ad unit id", ViewName(format));
        return;
    }
    // An ad unit id belongs either to one view or to one full-screen slot. LoadFullScreen makes
    // the matching check against views_. A second create for the same id leaves the existing view
    // as it is.
    if (views_.count(unitId) || slots_.count(unitId)) {
        engine::Log::Warning("[AppLovinSdk] ad unit \"{}\" is already in use; {} not created", unitId,
                             ViewName(format));
        return;
    }
    AdView& view = views_[unitId];
    view.format = format;
    view.position = position;
    // The generation tells this view from an earlier one with the same id. If a view with
    // generation 4 is destroyed during its load and created again with 5, the old completion still
    // carries 4 and CompleteViewLoad drops it.
    view.generation = nextGeneration_++;
    view.overlayId = nextOverlayId_++;
    // Counted here and not in StartViewLoadLocked, because RefreshView uses that method too and
    // counts its loads in stats_.refreshes.
    ++stats_.loadRequests[sdk::Index(format)];
    Verbose("{} {} created at {}", ViewName(format), unitId, ToString(position));
    StartViewLoadLocked(unitId, view);
}

void MaxSdk::SetViewExtra(sdk::AdFormat format, const std::string& unitId, const std::string& key,
                          const std::string& value) {
    std::lock_guard lock(mutex_);
    AdView* view = FindView(format, unitId, "SetExtraParameter");
    if (!view) return;
    // The text is stored before it is parsed, so adViewState reports even a refresh value that is
    // then refused. Only refreshSeconds keeps its old value in that case.
    view->extras[key] = value;
    if (key == "ad_refresh_seconds") {
        int seconds = 0;
        // from_chars stops at the first character that does not fit, so "30s" would give 30
        // without an error; comparing end with the end of the text refuses it. Empty text and
        // numbers too large for an int are reported through ec.
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (ec != std::errc() || end != value.data() + value.size()) {
            engine::Log::Warning(
                "[AppLovinSdk] ad_refresh_seconds = \"{}\" is not a whole number; keeping {} s", value,
                RefreshSecondsLocked(*view));
            return;
        }
        int clamped = std::clamp(seconds, kMinRefreshSeconds, kMaxRefreshSeconds);
        if (clamped != seconds)
            engine::Log::Warning("[AppLovinSdk] ad_refresh_seconds = {} is outside {}..{}; using {}", seconds,
                                 kMinRefreshSeconds, kMaxRefreshSeconds, clamped);
        // This does not touch a timer that is already running. The new interval counts from the
        // next ScheduleRefreshLocked call.
        view->refreshSeconds = clamped;
    }
    Verbose("{} {} extra parameter {} = {}", ViewName(format), unitId, key, value);
}

void MaxSdk::StartViewRefresh(sdk::AdFormat format, const std::string& unitId) {
    std::lock_guard lock(mutex_);
    AdView* view = FindView(format, unitId, "StartAutoRefresh");
    if (!view) return;
    view->autoRefresh = true;
    // A load in progress will set the timer itself when it completes, as autoRefresh is now true.
    // With a timer already running, a second one would start a parallel refresh cycle.
    if (view->loading || view->refreshTimer) return;  // the running cycle goes on
    // With a creative at hand the next load waits a full interval. Without one, for example after
    // a failed load while refresh was stopped, there is nothing to show, so loading starts at
    // once.
    if (view->creative)
        ScheduleRefreshLocked(unitId, *view);
    else
        StartViewLoadLocked(unitId, *view);
}

// Stops the timer but not a load already under way. That load still delivers its creative and
// events, and then sets no new timer because autoRefresh is false.
void MaxSdk::StopViewRefresh(sdk::AdFormat format, const std::string& unitId) {
    std::lock_guard lock(mutex_);
    AdView* view = FindView(format, unitId, "StopAutoRefresh");
    if (!view) return;
    view->autoRefresh = false;
    if (view->refreshTimer) worker_.Cancel(view->refreshTimer);
    // Zero means that no timer is running; StartViewRefresh relies on it to decide whether it must
    // start a cycle.
    view->refreshTimer = 0;
}

void MaxSdk::ShowView(sdk::AdFormat format, const std::string& unitId) {
    std::lock_guard lock(mutex_);
    AdView* view = FindView(format, unitId, "Show");
    if (!view) return;
    view->visible = true;
    // Each creative earns one impression, when it is first on screen. One that loaded while the
    // view was hidden is still owed it here; clearing the flag keeps a later Hide and Show from
    // paying again.
    if (view->creative && view->impressionPending) {
        view->impressionPending = false;
        // The job gets its own copy, since a refresh may replace the creative, or a destroy remove
        // the view, before it runs.
        AdInfo info = *view->creative;
        Schedule(0.0, [this, unitId, format, info] { DeliverViewImpression(unitId, format, info); });
    }
}

// Hiding leaves the creative and the timer alone, so auto-refresh goes on loading while the view
// is hidden.
void MaxSdk::HideView(sdk::AdFormat format, const std::string& unitId) {
    std::lock_guard lock(mutex_);
    if (AdView* view = FindView(format, unitId, "Hide")) view->visible = false;
}

void MaxSdk::DestroyView(sdk::AdFormat format, const std::string& unitId) {
    std::lock_guard lock(mutex_);
    AdView* view = FindView(format, unitId, "Destroy");
    if (!view) return;
    // The timer id is stored in the view, so it has to be cancelled before the erase.
    if (view->refreshTimer) worker_.Cancel(view->refreshTimer);
    views_.erase(unitId);  // a pending load finds no view (or a newer generation) and is dropped
    Verbose("{} {} destroyed", ViewName(format), unitId);
}

// Storing the position is enough, because VisibleBanners computes the rectangle anew on each call.
void MaxSdk::MoveView(sdk::AdFormat format, const std::string& unitId, AdViewPosition position) {
    std::lock_guard lock(mutex_);
    if (AdView* view = FindView(format, unitId, "UpdatePosition")) view->position = position;
}

double MaxSdk::RefreshSecondsLocked(const AdView& view) const {
    return view.refreshSeconds ? static_cast<double>(*view.refreshSeconds)
                               : network_.profile().refreshIntervalSeconds;
}

// The caller holds mutex_. The outcome is settled now and only reported after its latency. Before
// initialization is done the load is set to fail after the profile's latency, without taking an
// outcome from NextLoad.
void MaxSdk::StartViewLoadLocked(const std::string& unitId, AdView& view) {
    bool initialized = initState_ == InitState::Done;
    sdk::LoadOutcome outcome;
    if (initialized) {
        outcome = network_.NextLoad(view.format);
    } else {
        outcome.result = sdk::LoadResult::Error;
        outcome.latencySeconds = network_.profile().loadLatencySeconds;
    }
    view.loading = true;
    std::uint64_t generation = view.generation;
    // The job carries the id and generation, not a reference to the view, which may be gone by
    // then. It also carries initialized, so the error describes the state at the request even if
    // initialization finishes meanwhile.
    Schedule(outcome.latencySeconds, [this, unitId, generation, outcome, initialized] {
        CompleteViewLoad(unitId, generation, outcome, initialized);
    });
}

// This overwrites refreshTimer without cancelling it, so callers must make sure that no timer is
// running. No timer runs during a load: RefreshView clears it before it starts one.
void MaxSdk::ScheduleRefreshLocked(const std::string& unitId, AdView& view) {
    std::uint64_t generation = view.generation;
    view.refreshTimer =
        Schedule(RefreshSecondsLocked(view), [this, unitId, generation] { RefreshView(unitId, generation); });
}

// Updates the view under the lock, copies what the events need into locals and delivers after
// unlocking, so this method does not hold mutex_ while handlers are reached.
void MaxSdk::CompleteViewLoad(const std::string& unitId, std::uint64_t generation,
                              const sdk::LoadOutcome& outcome, bool initialized) {
    sdk::AdFormat format{};
    std::optional<AdInfo> loaded;
    std::optional<ErrorInfo> error;
    bool impression = false;
    {
        std::lock_guard lock(mutex_);
        auto it = views_.find(unitId);
        if (it == views_.end() || it->second.generation != generation) return;
        AdView& view = it->second;
        format = view.format;
        view.loading = false;
        if (outcome.result == sdk::LoadResult::Filled) {
            view.creative = MakeInfoLocked(unitId, format, outcome);
            loaded = view.creative;
            // A visible view earns the impression with this load, a hidden one at its next
            // ShowView. Two refreshes while hidden leave one impression pending, for the later
            // creative.
            impression = view.visible;
            view.impressionPending = !view.visible;
        } else {
            // A failed refresh keeps the previous creative on screen.
            error = LoadError(outcome, initialized);
        }
        view.refreshTimer = 0;
        // Set after failures as well, so with auto-refresh on a failed load is tried again one
        // interval later.
        if (view.autoRefresh) ScheduleRefreshLocked(unitId, view);
    }
    AdViewCallbacks& events = ViewEvents(format);
    if (loaded) {
        Verbose("{} {} loaded from {}", ViewName(format), unitId, loaded->NetworkName);
        Deliver([&events, unitId, info = *loaded] { events.OnAdLoadedEvent.Raise(unitId, info); });
        // Delivered after the loaded event, so the revenue event follows the load it belongs to.
        if (impression) DeliverViewImpression(unitId, format, *loaded);
    } else {
        Verbose("{} {} failed to load: {}", ViewName(format), unitId, error->Message);
        Deliver([&events, unitId, e = *error] { events.OnAdLoadFailedEvent.Raise(unitId, e); });
    }
}

void MaxSdk::RefreshView(const std::string& unitId, std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    auto it = views_.find(unitId);
    if (it == views_.end() || it->second.generation != generation) return;
    AdView& view = it->second;
    // The timer has fired and its id is spent. Were it kept, StartViewRefresh would take the cycle
    // for running and never restart it.
    view.refreshTimer = 0;
    // Auto-refresh may have been stopped while this job was already waiting for the lock.
    if (!view.autoRefresh || view.loading) return;
    ++stats_.refreshes[sdk::Index(view.format)];
    StartViewLoadLocked(unitId, view);
}

void MaxSdk::DeliverViewImpression(const std::string& unitId, sdk::AdFormat format, const AdInfo& info) {
    AdViewCallbacks& events = ViewEvents(format);
    Deliver([&events, unitId, info] { events.OnAdRevenuePaidEvent.Raise(unitId, info); });
}

// Works in dp and converts at the end. At 2 px per dp, a plain phone banner of 320 x 50 dp becomes
// 640 x 100 px and an MREC 600 x 500 px.
void MaxSdk::LayoutPx(const AdView& view, const sdk::ScreenMetrics& screen, float& widthPx,
                      float& heightPx) const {
    float widthDp = 300.f, heightDp = 250.f;
    if (view.format == sdk::AdFormat::Banner) {
        bool tablet = network_.profile().isTablet;
        auto adaptive = view.extras.find("adaptive_banner");
        bool isAdaptive = adaptive != view.extras.end() && adaptive->second == "true";
        // A width that was set wins over both the adaptive and the standard one. It changes the
        // height only for adaptive banners: a plain phone banner set to 400 dp is 400 x 50.
        widthDp = view.widthDp > 0.f ? view.widthDp
                  : isAdaptive       ? screen.WidthDp()
                                     : (tablet ? 728.f : 320.f);
        heightDp = isAdaptive ? static_cast<float>(sdk::AnchoredAdaptiveHeightDp(widthDp, screen.HeightDp()))
                              : (tablet ? 90.f : 50.f);
    }
    widthPx = widthDp * screen.PxPerDp();
    heightPx = heightDp * screen.PxPerDp();
}

// Refills the caller's vector in place. While relay_ is not open the loop is skipped, used stays 0
// and the final resize empties the list.
void MaxSdk::VisibleBanners(std::vector<sdk::BannerOverlay>& out) const {
    size_t used = 0;
    if (relay_.open()) {
        const engine::Application& app = engine_.application();
        const sdk::ScreenMetrics screen{app.screenWidth, app.screenHeight, app.screenDpi};
        std::lock_guard lock(mutex_);
        for (const auto& [unit, view] : views_) {
            if (!view.visible || !view.creative) continue;
            // The entry may still hold a banner from the previous call, so every field must be
            // written, and the label cleared before text is appended to it.
            sdk::BannerOverlay& o = sdk::NextBannerSlot(out, used);
            o.overlayId = view.overlayId;
            float w = 0, h = 0;
            LayoutPx(view, screen, w, h);
            o.rect = sdk::PlaceRect(AnchorOf(view.position), w, h, screen);
            o.network = view.creative->NetworkName;
            o.format.assign(sdk::FormatDisplayName(view.format));
            o.unitId = unit;
            o.label.clear();
            fmt::format_to(std::back_inserter(o.label), "{} | {} | {}", o.network, o.format, unit);
            o.collapsible = false;
        }
    }
    // Drops leftovers: with three entries from the last call and one visible view now, one
    // remains.
    out.resize(used);
}

// Returns true only if the click hit a view that is visible and has a creative. The event comes
// later from a scheduled job with its own copies, so it is still raised if the view is destroyed
// in between.
bool MaxSdk::ClickBanner(int overlayId) {
    std::lock_guard lock(mutex_);
    for (const auto& [unit, view] : views_) {
        if (view.overlayId != overlayId || !view.visible || !view.creative) continue;
        AdViewCallbacks& events = ViewEvents(view.format);
        Schedule(0.0, [this, &events, unitId = unit, info = *view.creative] {
            Deliver([&events, unitId, info] { events.OnAdClickedEvent.Raise(unitId, info); });
        });
        return true;
    }
    return false;
}

}  // namespace applovin
