/*
 * Public face of the ad SDK over a shared core. Settings and queries copy values in or out under
 * the core's mutex, while initialization, clicks and collapses put an action on the worker, which
 * hands the resulting event to the relay. That detour means no handler runs inside the call that
 * caused it or while the mutex is held. The overlay queries turn the core's banners and current
 * full-screen ad into plain data for drawing.
 */
#include "sdk/gma/MobileAds.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/FullScreenAd.h"

namespace gma {

MobileAds::MobileAds(engine::Engine& engine) : MobileAds(engine, sdk::DefaultGmaProfile()) {}

// The core has to exist before the cover member, whose initializer reads the engine through it;
// the declaration order in the class ensures this.
MobileAds::MobileAds(engine::Engine& engine, sdk::AdNetworkProfile profile)
    : core_(std::make_shared<detail::GmaCore>(engine, std::move(profile))) {}

MobileAds::~MobileAds() {
    Shutdown();
}

void MobileAds::Shutdown() {
    // The core goes first, so its worker has stopped and its current full-screen ad is gone by the
    // time the cover stops.
    core_->Shutdown();
    cover_.Stop();
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(core_->mutex);
    core_->requestConfiguration = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() const {
    std::lock_guard lock(core_->mutex);
    return core_->requestConfiguration;
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    std::lock_guard lock(core_->mutex);
    core_->iosAppPauseOnBackground = pause;
}

bool MobileAds::iOSAppPauseOnBackground() const {
    std::lock_guard lock(core_->mutex);
    return core_->iosAppPauseOnBackground;
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool on) {
    core_->relay.SetMainThread(on);
}
bool MobileAds::raiseAdEventsOnMainThread() const {
    return core_->relay.mainThread();
}

// The first call starts one timer, calls made while it runs only join the waiting list, and calls
// after completion are answered on their own. Holding the mutex throughout keeps a callback from
// slipping in between the timer emptying the list and the state becoming Done.
void MobileAds::Initialize(InitializationCallback onComplete) {
    detail::GmaCore& core = *core_;
    if (core.shutDown()) {
        engine::Log::Warning("AdMob: Initialize after shut-down ignored");
        return;
    }
    std::lock_guard lock(core.mutex);
    ++core.stats.initializeCalls;
    using State = detail::GmaCore::InitState;
    if (core.initState == State::Done) {
        // Goes through the worker even with no delay, so the callback never runs inside
        // Initialize. Its status reports a latency of 0.
        if (onComplete)
            core.Schedule(0.0, [&core, onComplete = std::move(onComplete)] {
                InitializationStatus status;
                status.AdapterStatusMap["com.google.android.gms.ads.MobileAds"] = {
                    AdapterStatus::State::Ready, "", 0};
                core.Deliver([onComplete, status] { onComplete(status); });
            });
        return;
    }
    // Queued before the state check, so a caller arriving during a running initialization is
    // answered along with the first.
    if (onComplete) core.initWaiting.push_back(std::move(onComplete));
    if (core.initState == State::Running) return;
    core.initState = State::Running;
    const sdk::AdNetworkProfile& profile = core.network.profile();
    // The state stays Running, so later callers queue too, and their callbacks are let go
    // unanswered at shut-down.
    if (profile.initNeverCompletes) {
        engine::Log::Info("AdMob: initialization will never complete (simulated fault)");
        return;
    }
    // Seconds to whole milliseconds, cut off rather than rounded: 0.25 gives 250. Computed now
    // because the profile may be replaced before the timer fires.
    int latencyMs = static_cast<int>(profile.initLatencySeconds * 1000.0);
    core.Schedule(profile.initLatencySeconds, [&core, latencyMs] {
        std::vector<InitializationCallback> waiting;
        {
            std::lock_guard lock(core.mutex);
            core.initState = State::Done;
            // Taken out under the lock but called after it is released, so a callback may call
            // Initialize again and will find the state Done.
            waiting.swap(core.initWaiting);
        }
        InitializationStatus status;
        status.AdapterStatusMap["com.google.android.gms.ads.MobileAds"] = {AdapterStatus::State::Ready, "",
                                                                           latencyMs};
        for (auto& callback : waiting)
            core.Deliver([callback = std::move(callback), status] { callback(status); });
    });
}

bool MobileAds::initialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initState == detail::GmaCore::InitState::Done;
}

void MobileAds::SetProfile(sdk::AdNetworkProfile profile) {
    std::lock_guard lock(core_->mutex);
    core_->network.SetProfile(std::move(profile));
}

sdk::AdNetworkProfile MobileAds::profile() const {
    std::lock_guard lock(core_->mutex);
    return core_->network.profile();
}

// Switching this on also closes an ad whose countdown has already run out. One still counting down
// is left alone here, and switching off closes nothing.
void MobileAds::SetAutoCloseFullScreen(bool on) {
    std::uint64_t closeSerial = 0;
    {
        std::lock_guard lock(core_->mutex);
        core_->autoCloseFullScreen = on;
        if (on && core_->showing && core_->showing->ended) closeSerial = core_->showing->serial;
    }
    // Serials count from 1, so 0 means nothing to close. The call waits until the lock is released
    // because the mutex is not recursive.
    if (closeSerial) core_->CloseFullScreen();
}

GmaStats MobileAds::stats() const {
    std::lock_guard lock(core_->mutex);
    return core_->stats;
}

std::thread::id MobileAds::workerThreadId() const {
    return core_->worker.threadId();
}

// Refills the caller's vector in place: slots are reused from the front and the surplus is cut at
// the end. With three old entries and one visible banner, one remains; after shut-down, none.
void MobileAds::VisibleBanners(std::vector<sdk::BannerOverlay>& out) const {
    size_t used = 0;
    if (!core_->shutDown()) {
        const sdk::ScreenMetrics screen = core_->Screen();
        std::lock_guard lock(core_->mutex);
        // Banners whose owners have let them go are dropped from the list here.
        std::erase_if(core_->banners, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
        for (const auto& weak : core_->banners)
            if (auto view = weak.lock()) visibleViews_.push_back(std::move(view));
        for (const auto& view : visibleViews_) {
            if (!view->VisibleLocked()) continue;
            sdk::BannerOverlay& o = sdk::NextBannerSlot(out, used);
            o.overlayId = view->overlayId_;
            float w = 0, h = 0;
            view->LayoutPx(screen, w, h);
            o.rect = sdk::PlaceRect(AnchorOf(view->position_), w, h, screen);
            o.network = view->network_;
            o.format.assign(sdk::FormatDisplayName(view->format()));
            o.unitId = view->unitId_;
            // A collapsed banner is reported as no longer collapsible, which also takes the suffix
            // out of its label.
            o.collapsible = view->collapsible_ && !view->collapsed_;
            o.label.clear();
            fmt::format_to(std::back_inserter(o.label), "{} | {}{} | {}", o.network, o.format,
                           o.collapsible ? " (collapsible)" : "", o.unitId);
        }
    }
    // Let go outside the lock: a view whose other owners have gone is destroyed here.
    visibleViews_.clear();
    out.resize(used);
}

bool MobileAds::CurrentFullScreen(sdk::FullScreenOverlay& o) const {
    std::lock_guard lock(core_->mutex);
    if (!core_->showing) return false;
    const auto& s = *core_->showing;
    o.network = s.ad->GetNetworkName();
    o.format.assign(sdk::FormatDisplayName(s.ad->format()));
    o.unitId = s.ad->GetAdUnitID();
    double now = core_->Now();
    // An ad ending at 30 shows 17.5 seconds left at time 12.5. The clamp covers the moment between
    // the end time passing and the ended flag being set.
    o.countdownSeconds = s.ended ? 0.0 : std::max(0.0, s.endsAt - now);
    o.closeButton = s.ended || now >= s.closeButtonAt;
    o.closeRect = sdk::FullScreenCloseRect(core_->engine.application());
    // Only a rewarded ad closed before its countdown has ended loses its reward.
    o.closingForfeitsReward = s.ad->format() == sdk::AdFormat::Rewarded && !s.ended;
    return true;
}

bool MobileAds::CloseFullScreenAd() {
    return core_->CloseFullScreen();
}

// True means a visible banner with this id was found and the click was queued, not that the event
// has been raised yet.
bool MobileAds::ClickBanner(int overlayId) {
    std::lock_guard lock(core_->mutex);
    for (const auto& weak : core_->banners) {
        auto view = weak.lock();
        if (!view || view->overlayId_ != overlayId || !view->VisibleLocked()) continue;
        // The action holds the view strongly, so it survives until delivery even if its owner lets
        // go.
        core_->Schedule(0.0, [core = core_.get(), view] {
            core->Deliver([view] {
                // Checked again at delivery, since the banner may have been destroyed after the
                // click was queued.
                if (!view->IsDestroyed()) view->OnAdClicked.Raise();
            });
        });
        return true;
    }
    return false;
}

bool MobileAds::CollapseBanner(int overlayId) {
    std::lock_guard lock(core_->mutex);
    for (const auto& weak : core_->banners) {
        auto view = weak.lock();
        if (!view || view->overlayId_ != overlayId || !view->VisibleLocked()) continue;
        // A banner collapses once: a second call finds the flag set, returns false and raises no
        // second event.
        if (!view->collapsible_ || view->collapsed_) return false;
        // Set at once under the lock, so the next overlay query sees the change even before the
        // closed event arrives.
        view->collapsed_ = true;
        core_->Schedule(0.0, [core = core_.get(), view] {
            core->Deliver([view] {
                if (!view->IsDestroyed()) view->OnAdFullScreenContentClosed.Raise();
            });
        });
        return true;
    }
    return false;
}

}  // namespace gma
