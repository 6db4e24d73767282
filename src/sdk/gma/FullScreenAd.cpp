/*
 * Loads full-screen ads and plays them one at a time. StartLoad schedules a simulated answer, and
 * a fill is turned into an ad by the caller's factory. ShowAd passes the ad to the core, which
 * records it in `showing` and schedules OpenFullScreen and EndFullScreen; CloseFullScreenNow
 * clears the record. Every show has a serial, and the later steps do nothing unless it still
 * matches. Shared state is read and changed under the core's mutex, and events go out through
 * Deliver after it is released.
 */
#include "sdk/gma/FullScreenAd.h"

#include <cmath>

#include "engine/core/Log.h"
#include "sdk/common/InlineString.h"
#include "sdk/gma/GmaCore.h"
#include "sdk/gma/MobileAds.h"

namespace gma {

FullScreenAd::FullScreenAd(std::shared_ptr<detail::GmaCore> core, sdk::AdFormat format, std::string unitId,
                           const sdk::LoadOutcome& outcome)
    : core_(std::move(core)),
      format_(format),
      unitId_(std::move(unitId)),
      network_(outcome.network),
      revenue_(outcome.revenue) {}

FullScreenAd::~FullScreenAd() = default;

// True until the first accepted show. It does not consider whether another ad is on screen, so
// ShowAd can still fail after this returned true.
bool FullScreenAd::CanShowAd() const {
    std::lock_guard lock(core_->mutex);
    return !shown_ && !destroyed_ && !core_->shutDown();
}

void FullScreenAd::Destroy() {
    std::lock_guard lock(core_->mutex);
    destroyed_ = true;
}

bool FullScreenAd::IsDestroyed() const {
    std::lock_guard lock(core_->mutex);
    return destroyed_;
}

// shared_from_this requires the ad to be owned by a shared_ptr; that reference keeps it alive for
// the whole show.
void FullScreenAd::ShowAd(RewardCallback onReward) {
    core_->ShowFullScreen(shared_from_this(), std::move(onReward));
}

void FullScreenAd::StartLoad(MobileAds& ads, sdk::AdFormat format, const std::string& unitId,
                             const AdRequest& request, Factory factory, Answer answer) {
    const std::shared_ptr<detail::GmaCore>& core = ads.core();
    // Without a callback nobody could receive the ad, so the load is dropped before it is counted.
    if (!answer) {
        engine::Log::Error("AdMob: {} load for unit \"{}\" has no callback; ignored",
                           sdk::FormatDisplayName(format), unitId);
        return;
    }
    if (core->shutDown()) {
        engine::Log::Warning("AdMob: {} load after shut-down ignored", sdk::FormatDisplayName(format));
        return;
    }
    std::lock_guard lock(core->mutex);
    ++core->stats.loadRequests[sdk::Index(format)];
    core->stats.lastRequests[sdk::Index(format)] = request;
    sdk::LoadOutcome outcome;
    // An empty unit id becomes an error after the normal latency, without drawing an outcome from
    // the network. The flag travels with the timer so that LoadFailure can tell this case from a
    // failure the network chose.
    bool invalid = unitId.empty();
    if (invalid) {
        outcome.result = sdk::LoadResult::Error;
        outcome.latencySeconds = core->network.profile().loadLatencySeconds;
    } else {
        outcome = core->network.NextLoad(format);
    }
    std::weak_ptr<detail::GmaCore> weakCore = core;
    // The timer holds the core weakly, so a pending load does not extend its life; if the core has
    // gone, the answer is never called. Otherwise it gets either an ad and no error, or null and
    // an error.
    core->Schedule(outcome.latencySeconds, [weakCore, format, outcome, invalid, factory,
                                            answer = std::move(answer), unit = sdk::InlineString<>(unitId)] {
        auto c = weakCore.lock();
        if (!c) return;
        if (outcome.result == sdk::LoadResult::Filled) {
            std::shared_ptr<FullScreenAd> ad = factory(c, unit.str(), outcome);
            c->Deliver([answer, ad] { answer(ad, std::nullopt); });
            return;
        }
        LoadAdError error = detail::LoadFailure(outcome, invalid);
        {
            std::lock_guard lock(c->mutex);
            c->CountLoadFailureLocked(format, error);
        }
        c->Deliver([answer, error] { answer(nullptr, error); });
    });
}

namespace detail {

void GmaCore::ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward) {
    if (shutDown()) {
        engine::Log::Warning("AdMob: Show after shut-down ignored");
        return;
    }
    std::lock_guard lock(mutex);
    // Counts attempts, so shows refused below are included.
    ++stats.shows[sdk::Index(ad->format_)];
    // Called with the lock held, so the failure is raised from a timer and not from inside ShowAd.
    auto fail = [&](ErrorCode code, const char* message) {
        AdError error(static_cast<int>(code), message);
        Schedule(0.0, [this, ad, error] {
            Deliver([ad, error] {
                if (!ad->IsDestroyed()) ad->OnAdFullScreenContentFailed.Raise(error);
            });
        });
    };
    if (ad->destroyed_) {
        engine::Log::Warning("AdMob: Show on a destroyed {} ad ignored", sdk::FormatDisplayName(ad->format_));
        return;
    }
    if (ad->shown_) return fail(ErrorCode::AdAlreadyUsed, "The ad has already been shown.");
    // Tested before shown_ is set: an ad refused because another is on screen can be shown later,
    // whereas one that fails at the next step is used up.
    if (showing) return fail(ErrorCode::InternalError, "Another full-screen ad is already showing.");
    ad->shown_ = true;
    if (network.NextShowFails(ad->format_)) return fail(ErrorCode::InternalError, "The ad failed to show.");

    double duration = network.profile().showDurationSeconds;
    std::uint64_t serial = nextShowSerial++;
    bool silent = network.NextShowNeverReportsBack(ad->format_);
    // Dropping the callback means no reward is given, and the silent flag later suppresses the
    // closed event. OpenFullScreen does not look at the flag, so the opened, impression and paid
    // events still go out.
    if (silent) onReward = nullptr;
    double now = Now();
    // Both times count from the same moment: with a duration of 30 and a button delay of 5, a show
    // begun at 100 ends at 130 and has its close button time at 105.
    showing = Showing{
        ad,    serial, now + duration, now + network.profile().closeButtonDelaySeconds, std::move(onReward),
        false, silent};
    if (silent)
        engine::Log::Warning("AdMob: fault: this {} show never reports back",
                             sdk::FormatDisplayName(ad->format_));
    Schedule(0.0, [this, serial] { OpenFullScreen(serial); });
    Schedule(duration, [this, serial] { EndFullScreen(serial); });
}

void GmaCore::OpenFullScreen(std::uint64_t serial) {
    std::shared_ptr<FullScreenAd> ad;
    std::string currency;
    {
        std::lock_guard lock(mutex);
        // A show closed before this timer ran has no record left, or a newer one with another
        // serial.
        if (!showing || showing->serial != serial) return;
        ad = showing->ad;
        currency = network.profile().currencyCode;
    }
    QueueFocusLoss();
    // Revenue is sent in millionths of the currency unit, so 0.012 becomes 12000.
    AdValue value{std::llround(ad->revenue_ * 1e6), currency, AdValue::PrecisionType::Estimated};
    Deliver([ad, value] {
        if (ad->IsDestroyed()) return;
        ad->OnAdFullScreenContentOpened.Raise();
        ad->OnAdImpressionRecorded.Raise();
        ad->OnAdPaid.Raise(value);
    });
}

// Reached when the full duration has passed with the show still open. An early close has already
// cleared the record, so it earns no reward; formats other than Rewarded get none either. Unless
// autoCloseFullScreen is set, the ad stays up until CloseFullScreen is called.
void GmaCore::EndFullScreen(std::uint64_t serial) {
    RewardCallback onReward;
    bool close = false;
    {
        std::lock_guard lock(mutex);
        if (!showing || showing->serial != serial) return;
        showing->ended = true;
        // Moved out under the lock so that the callback can be delivered after it is released.
        if (showing->ad->format_ == sdk::AdFormat::Rewarded) onReward = std::move(showing->onReward);
        close = autoCloseFullScreen;
    }
    // Watched to the end: the reward comes before the closed event.
    if (onReward) Deliver([onReward = std::move(onReward)] { onReward(Reward{"reward", 1.0}); });
    if (close) CloseFullScreenNow(serial);
}

void GmaCore::CloseFullScreenNow(std::uint64_t serial) {
    std::shared_ptr<FullScreenAd> ad;
    bool silent = false;
    {
        std::lock_guard lock(mutex);
        if (!showing || showing->serial != serial) return;
        ad = showing->ad;
        silent = showing->silent;
        // Frees the slot before the closed event is delivered, so a handler can show the next ad
        // at once.
        showing.reset();
    }
    // Comes before the silent check: a silent show also has to give back the focus it took in
    // OpenFullScreen.
    QueueFocusGain();
    if (silent) return;
    Deliver([ad] {
        if (!ad->IsDestroyed()) ad->OnAdFullScreenContentClosed.Raise();
    });
}

// Returns true when a close was scheduled, not when it has happened. The serial ties the request
// to this show, so a second call before the timer runs cannot close the ad that follows.
bool GmaCore::CloseFullScreen() {
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(mutex);
        if (!showing) return false;
        serial = showing->serial;
    }
    Schedule(0.0, [this, serial] { CloseFullScreenNow(serial); });
    return true;
}

}  // namespace detail
}  // namespace gma
