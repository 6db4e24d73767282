/*
 * Runs a banner's cycle of load, completion and refresh on timers of the shared core. LoadAd
 * starts a load through StartLoadLocked, CompleteLoad records the outcome and schedules Refresh,
 * and Refresh starts the next load, until Destroy or a new LoadAd breaks the chain. Load and
 * refresh timers hold a weak reference and the generation they were started under, and do nothing
 * once either is out of date. View state changes under the core's mutex; events go through Deliver
 * and test for destruction again just before they are raised.
 */
#include "sdk/gma/BannerView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "sdk/gma/GmaCore.h"
#include "sdk/gma/MobileAds.h"

namespace gma {

std::shared_ptr<BannerView> BannerView::Create(MobileAds& ads, std::string adUnitId, AdSize size,
                                               AdPosition position) {
    const auto& core = ads.core();
    std::lock_guard lock(core->mutex);
    // Taken under the lock, so views created on different threads get different ids.
    int overlayId = core->nextOverlayId++;
    std::shared_ptr<BannerView> view(new BannerView(core, std::move(adUnitId), size, position, overlayId));
    core->banners.push_back(view);
    return view;
}

BannerView::BannerView(std::shared_ptr<detail::GmaCore> core, std::string adUnitId, AdSize size,
                       AdPosition position, int overlayId)
    : core_(std::move(core)),
      unitId_(std::move(adUnitId)),
      size_(size),
      overlayId_(overlayId),
      position_(position) {}

// Runs when the last reference goes, possibly on the worker or under the core's lock: takes no lock.
// A pending timer holds only a weak reference and finds the view gone.
BannerView::~BannerView() = default;

// The match is on the exact MediumRectangle size; any other size, adaptive ones included, is
// counted and answered as a Banner.
sdk::AdFormat BannerView::format() const {
    return size_ == AdSize::MediumRectangle ? sdk::AdFormat::MRec : sdk::AdFormat::Banner;
}

void BannerView::LoadAd(const AdRequest& request) {
    std::lock_guard lock(core_->mutex);
    if (core_->shutDown() || destroyed_) {
        engine::Log::Warning("AdMob: LoadAd on a destroyed banner view ({}) ignored", unitId_);
        return;
    }
    sdk::AdFormat f = format();
    // Counts loads the app asked for, even with an empty unit id; automatic refreshes have their
    // own counter in Refresh.
    ++core_->stats.loadRequests[sdk::Index(f)];
    core_->stats.lastRequests[sdk::Index(f)] = request;
    bool collapsible = false;
    if (auto it = request.Extras.find("collapsible"); it != request.Extras.end()) {
        if (it->second == "top" || it->second == "bottom") {
            collapsible = true;
        } else {
            engine::Log::Warning(
                "AdMob: collapsible = \"{}\" is neither \"top\" nor \"bottom\"; plain banner requested",
                it->second);
        }
    }
    request_ = request;
    request_.Extras.erase("collapsible");  // refreshes are plain
    // Outdates a completion that has already left the timer queue and is waiting for the lock,
    // which Cancel alone might not stop. If the old load captured 1 and this makes it 2, the old
    // completion returns without touching the view.
    ++generation_;
    core_->Cancel(timer_);
    StartLoadLocked(collapsible, true);
}

void BannerView::StartLoadLocked(bool collapsibleRequested, bool fresh) {
    sdk::LoadOutcome outcome;
    // An empty unit id fails after the profile's usual latency and does not draw an outcome from
    // the simulated network, so the sequence for other loads is unaffected.
    if (unitId_.empty()) {
        outcome.result = sdk::LoadResult::Error;
        outcome.latencySeconds = core_->network.profile().loadLatencySeconds;
    } else {
        outcome = core_->network.NextLoad(format());
    }
    std::weak_ptr<BannerView> weak = weak_from_this();
    std::uint64_t generation = generation_;
    // One handle serves both the pending completion and the later refresh, since a view has just
    // one of them at a time; LoadAd and Destroy cancel whichever it is.
    timer_ =
        core_->Schedule(outcome.latencySeconds, [weak, generation, outcome, collapsibleRequested, fresh] {
            if (auto self = weak.lock()) self->CompleteLoad(generation, outcome, collapsibleRequested, fresh);
        });
}

// Applies the outcome under the lock, then hands over the events after releasing it, because their
// callbacks take the same lock through IsDestroyed. A failure leaves hasContent_, network_ and
// revenue_ as they were, so the earlier creative stays.
void BannerView::CompleteLoad(std::uint64_t generation, const sdk::LoadOutcome& outcome,
                              bool collapsibleRequested, bool fresh) {
    bool impression = false;
    double revenue = 0;
    std::optional<LoadAdError> error;
    {
        std::lock_guard lock(core_->mutex);
        if (destroyed_ || generation != generation_) return;
        if (outcome.result == sdk::LoadResult::Filled) {
            if (fresh) hidden_ = false;  // the app hides it again if nobody wants it
            hasContent_ = true;
            network_ = outcome.network;
            revenue_ = outcome.revenue;
            collapsible_ = collapsibleRequested && !core_->network.profile().collapsibleAnsweredPlain;
            collapsed_ = false;
            // A creative arriving in a hidden view earns its impression later, in Show. Further
            // refreshes while hidden overwrite revenue_, so three hidden refreshes lead to one
            // impression at the last one's revenue.
            impression = !hidden_;
            impressionPending_ = hidden_;
            revenue = revenue_;
        } else {
            error = detail::LoadFailure(outcome, unitId_.empty());
            core_->CountLoadFailureLocked(format(), *error);
        }
        // The SDK refreshes on its own, after a success and after a failure alike.
        std::weak_ptr<BannerView> weak = weak_from_this();
        timer_ = core_->Schedule(core_->network.profile().refreshIntervalSeconds, [weak, generation] {
            if (auto self = weak.lock()) self->Refresh(generation);
        });
    }
    // The strong reference keeps the view alive until the queued event has run, even if the app
    // drops its own.
    auto self = shared_from_this();
    if (error) {
        core_->Deliver([self, e = *error] {
            if (!self->IsDestroyed()) self->OnBannerAdLoadFailed.Raise(e);
        });
        return;
    }
    core_->Deliver([self] {
        if (!self->IsDestroyed()) self->OnBannerAdLoaded.Raise();
    });
    // Handed over after the loaded event, so that handlers learn of the creative before its
    // impression and payment.
    if (impression) DeliverImpression(revenue);
}

// Keeps the generation unchanged, so the whole chain of refreshes belongs to the LoadAd that began
// it. The two false arguments make the request plain and leave hidden_ alone when the creative
// arrives.
void BannerView::Refresh(std::uint64_t generation) {
    std::lock_guard lock(core_->mutex);
    if (destroyed_ || generation != generation_) return;
    ++core_->stats.refreshes[sdk::Index(format())];
    StartLoadLocked(false, false);
}

void BannerView::DeliverImpression(double revenue) {
    std::string currency;
    {
        std::lock_guard lock(core_->mutex);
        currency = core_->network.profile().currencyCode;
    }
    // The amount is a whole number of millionths of the currency unit: a revenue of 0.0025 becomes
    // 2500.
    AdValue value{std::llround(revenue * 1e6), currency, AdValue::PrecisionType::Estimated};
    auto self = shared_from_this();
    core_->Deliver([self, value] {
        if (self->IsDestroyed()) return;
        self->OnAdImpressionRecorded.Raise();
        self->OnAdPaid.Raise(value);
    });
}

void BannerView::Show() {
    std::lock_guard lock(core_->mutex);
    if (destroyed_) return;
    hidden_ = false;
    // Clearing the flag makes repeated Show calls report a creative once.
    if (hasContent_ && impressionPending_) {
        impressionPending_ = false;
        std::weak_ptr<BannerView> weak = weak_from_this();
        double revenue = revenue_;
        // DeliverImpression takes the core's lock, which is held here, so it runs from a timer
        // instead of being called directly. The revenue is copied now, so a refresh in between
        // does not change the amount.
        core_->Schedule(0.0, [weak, revenue] {
            if (auto self = weak.lock()) self->DeliverImpression(revenue);
        });
    }
}

void BannerView::Hide() {
    std::lock_guard lock(core_->mutex);
    hidden_ = true;
}

void BannerView::Destroy() {
    std::lock_guard lock(core_->mutex);
    if (destroyed_) return;
    destroyed_ = true;
    // Together with the cancel this ends the refresh chain: a callback that is already running
    // finds a different generation and stops.
    ++generation_;
    core_->Cancel(timer_);
    timer_ = 0;
}

void BannerView::SetPosition(AdPosition position) {
    std::lock_guard lock(core_->mutex);
    position_ = position;
}

bool BannerView::IsCollapsible() const {
    std::lock_guard lock(core_->mutex);
    return collapsible_ && !collapsed_;
}

AdPosition BannerView::position() const {
    std::lock_guard lock(core_->mutex);
    return position_;
}

bool BannerView::IsDestroyed() const {
    std::lock_guard lock(core_->mutex);
    return destroyed_;
}

bool BannerView::hidden() const {
    std::lock_guard lock(core_->mutex);
    return hidden_;
}

bool BannerView::hasContent() const {
    std::lock_guard lock(core_->mutex);
    return hasContent_;
}

// Fixed sizes are scaled as they are: 320x50 dp at 2.5 px per dp gives 800x125 px. An anchored
// adaptive size takes the screen's width when it is FullWidth, and its height is computed from the
// resulting width and the screen's height. Reads only the constant size_, so it needs no lock.
void BannerView::LayoutPx(const sdk::ScreenMetrics& screen, float& widthPx, float& heightPx) const {
    float widthDp = static_cast<float>(size_.Width());
    float heightDp = static_cast<float>(size_.Height());
    if (size_.AdType() == AdSize::Type::AnchoredAdaptive) {
        widthDp = size_.Width() == AdSize::FullWidth ? screen.WidthDp() : static_cast<float>(size_.Width());
        heightDp = static_cast<float>(sdk::AnchoredAdaptiveHeightDp(widthDp, screen.HeightDp()));
    }
    widthPx = widthDp * screen.PxPerDp();
    heightPx = heightDp * screen.PxPerDp();
}

float BannerView::GetHeightInPixels() const {
    if (core_->shutDown()) return 0.f;
    float w = 0, h = 0;
    LayoutPx(core_->Screen(), w, h);
    return h;
}

float BannerView::GetWidthInPixels() const {
    if (core_->shutDown()) return 0.f;
    float w = 0, h = 0;
    LayoutPx(core_->Screen(), w, h);
    return w;
}

}  // namespace gma
