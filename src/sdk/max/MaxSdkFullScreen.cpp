// Interstitial, rewarded and app-open ads of the MAX stand-in.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/common/InlineString.h"
#include "sdk/max/MaxSdk.h"

namespace applovin {
namespace {
// Length limit of recentlyShown_, which has the newest ad in front; the eleventh show pushes out
// the oldest.
constexpr std::size_t kRecentlyShownKept = 10;
}

// The per-format methods only name the format. The shared methods compare it with the slot's
// format, so an interstitial id does not work with the rewarded calls.
void MaxSdk::LoadInterstitial(const std::string& id) {
    LoadFullScreen(sdk::AdFormat::Interstitial, id);
}
void MaxSdk::LoadRewardedAd(const std::string& id) {
    LoadFullScreen(sdk::AdFormat::Rewarded, id);
}
void MaxSdk::LoadAppOpenAd(const std::string& id) {
    LoadFullScreen(sdk::AdFormat::AppOpen, id);
}
bool MaxSdk::IsInterstitialReady(const std::string& id) const {
    return IsReady(sdk::AdFormat::Interstitial, id);
}
bool MaxSdk::IsRewardedAdReady(const std::string& id) const {
    return IsReady(sdk::AdFormat::Rewarded, id);
}
bool MaxSdk::IsAppOpenAdReady(const std::string& id) const {
    return IsReady(sdk::AdFormat::AppOpen, id);
}
void MaxSdk::ShowInterstitial(const std::string& id, const std::string& placement, const std::string&) {
    ShowFullScreen(sdk::AdFormat::Interstitial, id, placement);
}
void MaxSdk::ShowRewardedAd(const std::string& id, const std::string& placement, const std::string&) {
    ShowFullScreen(sdk::AdFormat::Rewarded, id, placement);
}
void MaxSdk::ShowAppOpenAd(const std::string& id, const std::string& placement, const std::string&) {
    ShowFullScreen(sdk::AdFormat::AppOpen, id, placement);
}

// Each unit has one slot that holds at most one ad. A load is ignored, without any event, while
// the slot is loading or ready; once a show has used the ad up, the caller must load again.
void MaxSdk::LoadFullScreen(sdk::AdFormat format, const std::string& unitId) {
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    if (unitId.empty()) {
        engine::Log::Error("[AppLovinSdk] cannot load an ad without an ad unit id ({})",
                           sdk::FormatDisplayName(format));
        return;
    }
    if (views_.count(unitId)) {
        engine::Log::Warning("[AppLovinSdk] ad unit \"{}\" is an ad view; {} load ignored", unitId,
                             sdk::FormatDisplayName(format));
        return;
    }
    // The first load binds the unit to its format. Later loads find the same slot and are refused
    // if they ask for another format.
    auto [it, added] = slots_.try_emplace(unitId);
    Slot& slot = it->second;
    if (added) {
        slot.format = format;
        slot.generation = nextGeneration_++;
    } else if (slot.format != format) {
        engine::Log::Warning("[AppLovinSdk] ad unit \"{}\" serves {} ads; {} load ignored", unitId,
                             sdk::FormatDisplayName(slot.format), sdk::FormatDisplayName(format));
        return;
    }
    if (slot.loading || slot.ready) {
        Verbose("{} {} is already {}; load ignored", sdk::FormatDisplayName(format), unitId,
                slot.loading ? "loading" : "ready");
        return;
    }
    ++stats_.loadRequests[sdk::Index(format)];
    bool initialized = initState_ == InitState::Done;
    sdk::LoadOutcome outcome;
    // The outcome is drawn now and reported after its latency. A load requested before
    // initialization is done always ends in an error, even if initialization completes during the
    // wait.
    if (initialized) {
        outcome = network_.NextLoad(format);
    } else {
        outcome.result = sdk::LoadResult::Error;
        outcome.latencySeconds = network_.profile().loadLatencySeconds;
    }
    slot.loading = true;
    std::uint64_t generation = slot.generation;
    Verbose("loading {} {}", sdk::FormatDisplayName(format), unitId);
    Schedule(outcome.latencySeconds,
             [this, unit = sdk::InlineString<>(unitId), generation, outcome, initialized] {
                 CompleteFullScreenLoad(unit.str(), generation, outcome, initialized);
             });
}

// Stores the result under the lock and raises the event after releasing it. A failure leaves the
// slot neither loading nor ready, so the next load call starts afresh; unlike the ad views,
// nothing here retries by itself.
void MaxSdk::CompleteFullScreenLoad(const std::string& unitId, std::uint64_t generation,
                                    const sdk::LoadOutcome& outcome, bool initialized) {
    sdk::AdFormat format{};
    std::optional<AdInfo> loaded;
    ErrorInfo error;
    {
        std::lock_guard lock(mutex_);
        auto it = slots_.find(unitId);
        if (it == slots_.end() || it->second.generation != generation) return;
        Slot& slot = it->second;
        format = slot.format;
        slot.loading = false;
        if (outcome.result == sdk::LoadResult::Filled) {
            slot.ready = MakeInfoLocked(unitId, format, outcome);
            // Copied because a show on another thread can take the ad out of the slot as soon as
            // the lock is released.
            loaded = slot.ready;
        } else {
            error = LoadError(outcome, initialized);
        }
    }
    FullScreenCallbacks& events = FullScreenEvents(format);
    if (loaded) {
        Verbose("{} {} loaded from {}", sdk::FormatDisplayName(format), unitId, loaded->NetworkName);
        Deliver([&events, unitId, info = *loaded] { events.OnAdLoadedEvent.Raise(unitId, info); });
    } else {
        Verbose("{} {} failed to load: {}", sdk::FormatDisplayName(format), unitId, error.Message);
        Deliver([&events, unitId, error] { events.OnAdLoadFailedEvent.Raise(unitId, error); });
    }
}

// False for an unknown unit, a wrong format, an empty slot and after shutdown. It does not look at
// showing_, so an ad can be ready here and its show still fail because another one is on screen.
bool MaxSdk::IsReady(sdk::AdFormat format, const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto it = slots_.find(unitId);
    return it != slots_.end() && it->second.format == format && it->second.ready.has_value() && !shutDown_;
}

// Called with mutex_ held, so the event is scheduled and not raised on the spot. Only the message
// pointer is captured, not its text, so callers must pass a string that outlives the job, such as
// a literal.
void MaxSdk::DisplayFailedLocked(sdk::AdFormat format, const std::string& unitId, ErrorCode code,
                                 const char* message, AdInfo info) {
    FullScreenCallbacks& events = FullScreenEvents(format);
    Verbose("{} {} failed to display: {}", sdk::FormatDisplayName(format), unitId, message);
    Schedule(0.0, [this, &events, code, message, info = std::move(info)] {
        RaiseDisplayFailed(events, code, message, info);
    });
}

// Runs in the scheduled job, without mutex_. The event takes its unit id from info, so each caller
// has to fill in AdUnitIdentifier first.
void MaxSdk::RaiseDisplayFailed(FullScreenCallbacks& events, ErrorCode code, const char* message,
                                AdInfo info) {
    ErrorInfo error;
    error.Code = code;
    error.Message = message;
    Deliver([&events, error, info = std::move(info)] {
        events.OnAdDisplayFailedEvent.Raise(info.AdUnitIdentifier, error, info);
    });
}

void MaxSdk::NotReadyLocked(sdk::AdFormat format, const std::string& unitId, const std::string& placement) {
    engine::Log::Warning("[AppLovinSdk] attempted to show a {} ad for \"{}\" that is not ready",
                         sdk::FormatDisplayName(format), unitId);
    const char* message = "Ad is not ready";
    FullScreenCallbacks& events = FullScreenEvents(format);
    Verbose("{} {} failed to display: {}", sdk::FormatDisplayName(format), unitId, message);
    // The unit and placement travel in place; the event's values are made on the worker thread.
    Schedule(0.0, [this, &events, message, unit = sdk::InlineString<>(unitId),
                   where = sdk::InlineString<>(placement)] {
        // There is no loaded ad to describe, so the info carries just the unit id and the
        // placement of the failed call.
        AdInfo info;
        info.AdUnitIdentifier = unit.str();
        info.Placement = where.str();
        RaiseDisplayFailed(events, ErrorCode::FullscreenAdNotReady, message, std::move(info));
    });
}

void MaxSdk::AlreadyShowingLocked(sdk::AdFormat format, const std::string& unitId) {
    const char* message = "Another full-screen ad is already showing";
    FullScreenCallbacks& events = FullScreenEvents(format);
    Verbose("{} {} failed to display: {}", sdk::FormatDisplayName(format), unitId, message);
    // The ad stays ready; its info is copied on the worker thread, not on the caller's.
    Schedule(0.0, [this, &events, message, unit = sdk::InlineString<>(unitId)] {
        AdInfo info;
        {
            // The job runs after ShowFullScreen has let go of the mutex, so it can take the lock
            // itself.
            std::lock_guard lock(mutex_);
            auto it = slots_.find(unit.str());
            if (it != slots_.end() && it->second.ready) info = *it->second.ready;
        }
        // The slot may have been emptied between the show call and this job. The unit id is then
        // filled in here, because the event needs it.
        if (info.AdUnitIdentifier.empty()) info.AdUnitIdentifier = unit.str();
        RaiseDisplayFailed(events, ErrorCode::FullscreenAdAlreadyShowing, message, std::move(info));
    });
}

void MaxSdk::ShowFullScreen(sdk::AdFormat format, const std::string& unitId, const std::string& placement) {
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    // Counted before the checks, so shows that fail to display are included.
    ++stats_.shows[sdk::Index(format)];
    auto it = slots_.find(unitId);
    // Readiness is tested before showing_: a unit without an ad reports "not ready" even while
    // another ad is on screen.
    if (it == slots_.end() || it->second.format != format || !it->second.ready)
        return NotReadyLocked(format, unitId, placement);
    // Must come before the ad is moved out of the slot, so that a refused show leaves it ready for
    // another try.
    if (showing_) return AlreadyShowingLocked(format, unitId);
    // The ad is used up by the show, whether it displays or not; its info moves to the show.
    AdInfo info = std::move(*it->second.ready);
    info.Placement = placement;
    // Moving from the value does not empty the optional. Without the reset, IsReady would still
    // report an ad and the next load would be ignored.
    it->second.ready.reset();
    if (network_.NextShowFails(format))
        return DisplayFailedLocked(format, unitId, ErrorCode::AdDisplayFailed, "Failed to display ad",
                                   std::move(info));

    double duration = network_.profile().showDurationSeconds;
    // The serial ties the scheduled jobs to this show. If show 7 is closed early and show 8
    // starts, the end job of show 7 finds serial 8 and returns without touching it.
    std::uint64_t serial = nextShowSerial_++;
    bool silent = network_.NextShowNeverReportsBack(format);
    double now = worker_.Now();
    // Set before the opening job has run, so a second show call made right after this one already
    // meets AlreadyShowingLocked.
    showing_.emplace(Showing{format, std::move(info), serial, now + duration,
                             now + network_.profile().closeButtonDelaySeconds, false, silent});
    if (silent)
        engine::Log::Warning("[AppLovinSdk] fault: this {} show never reports back",
                             sdk::FormatDisplayName(format));
    Verbose("showing {} {}", sdk::FormatDisplayName(format), unitId);
    Schedule(0.0, [this, serial] { OpenFullScreen(serial); });
    Schedule(duration, [this, serial] { EndFullScreen(serial); });
}

// Copies the show under the lock, then works on the copy. A show that was closed before this job
// ran fails the serial check and raises no displayed event.
void MaxSdk::OpenFullScreen(std::uint64_t serial) {
    Showing shown;
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || showing_->serial != serial) return;
        shown = *showing_;
        recentlyShown_.push_front(shown.info);
        if (recentlyShown_.size() > kRecentlyShownKept) recentlyShown_.pop_back();
    }
    // Focus is lost first and the pause follows; CloseFullScreenNow undoes the two in the opposite
    // order.
    engine_.QueueApplicationFocus(false);
    engine_.QueueApplicationPause(true);
    FullScreenCallbacks& events = FullScreenEvents(shown.format);
    // One delivery raises both events, which keeps displayed ahead of revenue. A silent show
    // raises them too; only its reward and hidden events are held back.
    Deliver([&events, info = shown.info] {
        events.OnAdDisplayedEvent.Raise(info.AdUnitIdentifier, info);
        events.OnAdRevenuePaidEvent.Raise(info.AdUnitIdentifier, info);
    });
}

void MaxSdk::EndFullScreen(std::uint64_t serial) {
    Showing shown;
    bool close = false;
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || showing_->serial != serial) return;
        // From here CurrentFullScreen reports no countdown, offers the close button and no longer
        // warns of a lost reward. Without auto-close the ad stays up until CloseFullScreenAd is
        // called.
        showing_->ended = true;
        shown = *showing_;
        close = autoCloseFullScreen_;
    }
    // The reward depends on reaching this point. An early close has already reset showing_, so
    // this job returned above and no reward is raised.
    if (shown.format == sdk::AdFormat::Rewarded && !shown.silent)
        Deliver([this, info = shown.info] {
            callbacks_.Rewarded.OnAdReceivedRewardEvent.Raise(info.AdUnitIdentifier, Reward{}, info);
        });
    // Called after the lock is released, because CloseFullScreenNow takes it again, and after the
    // reward, so that the hidden event comes last.
    if (close) CloseFullScreenNow(serial);
}

// Both the automatic and the requested close end up here. Whichever comes first resets showing_,
// and the other fails the serial check, so the engine is resumed once per show.
void MaxSdk::CloseFullScreenNow(std::uint64_t serial) {
    Showing shown;
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || showing_->serial != serial) return;
        shown = std::move(*showing_);
        showing_.reset();
    }
    engine_.QueueApplicationPause(false);
    engine_.QueueApplicationFocus(true);
    Verbose("{} {} hidden", sdk::FormatDisplayName(shown.format), shown.info.AdUnitIdentifier);
    // The engine has been resumed by now; a silent show leaves out only the hidden event.
    if (shown.silent) return;
    FullScreenCallbacks& events = FullScreenEvents(shown.format);
    Deliver([&events, info = shown.info] { events.OnAdHiddenEvent.Raise(info.AdUnitIdentifier, info); });
}

// True means that a close was queued, not that it has happened. The job carries the serial read
// here, so it cannot close a show that starts later.
bool MaxSdk::CloseFullScreenAd() {
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(mutex_);
        if (!showing_) return false;
        serial = showing_->serial;
    }
    Schedule(0.0, [this, serial] { CloseFullScreenNow(serial); });
    return true;
}

// Returns false and leaves o unchanged when nothing is showing.
bool MaxSdk::CurrentFullScreen(sdk::FullScreenOverlay& o) const {
    std::lock_guard lock(mutex_);
    if (!showing_) return false;
    o.network = showing_->info.NetworkName;
    o.format.assign(sdk::FormatDisplayName(showing_->format));
    o.unitId = showing_->info.AdUnitIdentifier;
    double now = worker_.Now();
    // With endsAt at 30 and now at 22.5 this gives 7.5. The lower bound of zero covers the moment
    // when the time has passed but EndFullScreen has not yet run.
    o.countdownSeconds = showing_->ended ? 0.0 : std::max(0.0, showing_->endsAt - now);
    // The end of the show also brings up the button, so a close delay longer than the ad cannot
    // leave it without one.
    o.closeButton = showing_->ended || now >= showing_->closeButtonAt;
    o.closeRect = sdk::FullScreenCloseRect(engine_.application());
    o.closingForfeitsReward = showing_->format == sdk::AdFormat::Rewarded && !showing_->ended;
    return true;
}

}  // namespace applovin
