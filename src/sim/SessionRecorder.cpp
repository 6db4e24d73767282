/*
 * Builds a session's log from two sources: callbacks of the ad SDKs, queued with a time stamp in a
 * locked inbox, and states compared once per frame with those of the frame before. AfterFrame
 * empties the inbox and then runs the polls in a fixed order, since later ones use what earlier
 * ones found. Add files an event, ties it to the current reward request and raises the warnings
 * that depend on it, while SetLane turns on/off states into spans. Finish takes in what is still
 * queued, closes open spans and sorts the log by time; after it AfterFrame does nothing.
 */
#include "sim/SessionRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "play/GameManager.h"
#include "play/UIManager.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/FullScreenAd.h"
#include "sdk/max/MaxSdk.h"

namespace app {
namespace {

constexpr const char* kMax = "MAX";
constexpr const char* kAdmob = "AdMob";
// A full-screen ad that disappears with more than this left of its countdown was closed early.
constexpr double kEarlyCloseSeconds = 0.25;

std::string FormatName(sdk::AdFormat f) {
    return std::string(sdk::FormatDisplayName(f));
}

}  // namespace

// Events handed over by SDK threads, stamped when they are raised.
struct SessionRecorder::Inbox {
    const engine::RealtimeClock* clock = nullptr;
    std::mutex mutex;
    std::vector<SessionEvent> pending;

    void Push(SessionEvent event) {
        // The stamp is taken before the lock, so two threads can queue their events slightly out
        // of time order. Finish sorts by time.
        event.t = clock->Now();
        std::lock_guard lock(mutex);
        pending.push_back(std::move(event));
    }
    // The lock is held only for the swap, so the events are processed without blocking an SDK
    // thread. Whatever is pushed after the swap waits for the next call.
    std::vector<SessionEvent> Take() {
        std::lock_guard lock(mutex);
        std::vector<SessionEvent> out;
        out.swap(pending);
        return out;
    }
};

namespace {

// Stands in the ads manager's reward slot in front of the game's reward: each payout is seen.
struct RewardProbe {
    std::function<void()> inner;
    // Shared, because the probe sits in the ads manager's slot and can outlive the recorder there.
    std::shared_ptr<SessionRecorder::Inbox> inbox;
    int serial = 0;
    void operator()() const {
        SessionEvent paid;
        paid.kind = "reward_paid";
        paid.format = "Rewarded";
        paid.serial = serial;
        // Queued before the game's reward runs, so whatever that reward pushes to the inbox comes
        // after the payment.
        inbox->Push(std::move(paid));
        if (inner) inner();
    }
};

// A template because it is used with callback groups of several formats. The handlers may run on
// SDK threads, so they hold copies and touch only the inbox, never the recorder. One undo function
// for all three is added to the list; it refers to the callback group, which must therefore still
// exist when the recorder is destroyed.
template <class Callbacks>
void WatchMaxLoads(Callbacks& c, sdk::AdFormat format, const std::shared_ptr<SessionRecorder::Inbox>& inbox,
                   std::vector<std::function<void()>>& unsubscribe) {
    std::string name = FormatName(format);
    auto loaded = c.OnAdLoadedEvent += [inbox, name](const std::string& unit, const applovin::AdInfo& info) {
        inbox->Push(
            {.kind = "fill", .format = name, .sdk = kMax, .network = info.NetworkName, .detail = unit});
    };
    auto failed = c.OnAdLoadFailedEvent +=
        [inbox, name](const std::string& unit, const applovin::ErrorInfo& error) {
            inbox->Push(
                {.kind = "load_failed",
                 .format = name,
                 .sdk = kMax,
                 .detail = fmt::format("{} ({}): {}", unit, static_cast<int>(error.Code), error.Message)});
        };
    auto paid = c.OnAdRevenuePaidEvent +=
        [inbox, name](const std::string& unit, const applovin::AdInfo& info) {
            // A negative revenue is logged as 0, so it cannot lower a sum over the events.
            inbox->Push({.kind = "paid",
                         .format = name,
                         .sdk = kMax,
                         .network = info.NetworkName,
                         .detail = unit,
                         .value = std::max(0.0, info.Revenue)});
        };
    unsubscribe.push_back([&c, loaded, failed, paid] {
        c.OnAdLoadedEvent -= loaded;
        c.OnAdLoadFailedEvent -= failed;
        c.OnAdRevenuePaidEvent -= paid;
    });
}

void WatchMaxDisplayFailures(applovin::FullScreenCallbacks& c, sdk::AdFormat format,
                             const std::shared_ptr<SessionRecorder::Inbox>& inbox,
                             std::vector<std::function<void()>>& unsubscribe) {
    std::string name = FormatName(format);
    auto id = c.OnAdDisplayFailedEvent +=
        [inbox, name](const std::string& unit, const applovin::ErrorInfo& error,
                      const applovin::AdInfo& info) {
            inbox->Push({.kind = "display_failed",
                         .format = name,
                         .sdk = kMax,
                         .network = info.NetworkName,
                         .detail = fmt::format("{}: {}", unit, error.Message)});
        };
    unsubscribe.push_back([&c, id] { c.OnAdDisplayFailedEvent -= id; });
}

// The SDK gives the value in millionths of a currency unit: 2500 becomes 0.0025. Nothing is
// converted between currencies; the currency code goes into the event's detail.
double Dollars(const gma::AdValue& v) {
    return static_cast<double>(v.Value) / 1e6;
}

}  // namespace

SessionRecorder::SessionRecorder(engine::Engine& engine, SessionRules rules)
    : e_(engine), rules_(rules), inbox_(std::make_shared<Inbox>()) {
    // Must come before the subscriptions below: Push reads the clock without a check, and a
    // callback may fire as soon as it is subscribed.
    inbox_->clock = &e_.realtimeClock();
    applovin::MaxSdkCallbacks& c = coinlume::AdSdkHost::Of(e_).max().Callbacks();
    WatchMaxLoads(c.Banner, sdk::AdFormat::Banner, inbox_, unsubscribe_);
    WatchMaxLoads(c.MRec, sdk::AdFormat::MRec, inbox_, unsubscribe_);
    WatchMaxLoads(c.Interstitial, sdk::AdFormat::Interstitial, inbox_, unsubscribe_);
    WatchMaxLoads(c.Rewarded, sdk::AdFormat::Rewarded, inbox_, unsubscribe_);
    WatchMaxLoads(c.AppOpen, sdk::AdFormat::AppOpen, inbox_, unsubscribe_);
    WatchMaxDisplayFailures(c.Interstitial, sdk::AdFormat::Interstitial, inbox_, unsubscribe_);
    WatchMaxDisplayFailures(c.Rewarded, sdk::AdFormat::Rewarded, inbox_, unsubscribe_);
    WatchMaxDisplayFailures(c.AppOpen, sdk::AdFormat::AppOpen, inbox_, unsubscribe_);
    // Requests already made before the recorder came are not this session's.
    auto& host = coinlume::AdSdkHost::Of(e_);
    gma::GmaStats g = host.gma().stats();
    applovin::MaxStats m = host.max().stats();
    for (int i = 0; i < sdk::kAdFormatCount; ++i) {
        gmaRequests_[i] = g.loadRequests[i] + g.refreshes[i];
        maxRequests_[i] = m.loadRequests[i] + m.refreshes[i];
        // Only AdMob's failures need a starting count, because MAX reports its own through the
        // load-failed callback.
        gmaFailures_[i] = g.loadFailures[i];
    }
}

// Undoes the MAX subscriptions. The handlers put on AdMob objects and the reward probe stay where
// they are; they work on their own share of the inbox, not on the recorder.
SessionRecorder::~SessionRecorder() {
    for (auto& u : unsubscribe_) u();
}

// Files one event and updates the reward and app-open state that hangs on it. It works with the
// event's own time, since one from the inbox was stamped earlier than the frame now being handled.
// Rewarded shows, closes and display failures carry no request of their own, so they are given the
// current one; 0 means there is none.
void SessionRecorder::Add(SessionEvent event) {
    if (event.scene.empty()) event.scene = scene_;
    const double t = event.t;
    if (event.kind == "show") {
        if (event.format == "Interstitial" && t - lastAppOpenClose_ < rules_.interstitialAfterAppOpenSeconds)
            Warn(t, "interstitial_after_app_open",
                 fmt::format("an interstitial ({}) {:.1f} s after an app-open ad closed", event.network,
                             t - lastAppOpenClose_));
        if (event.format == "Rewarded" && currentReward_) {
            event.serial = currentReward_;
            rewards_[currentReward_].shown = true;
        }
    } else if (event.kind == "close") {
        if (event.format == "App Open") lastAppOpenClose_ = t;
        if (event.format == "Rewarded" && currentReward_) {
            event.serial = currentReward_;
            RewardState& r = rewards_[currentReward_];
            // PollOverlays writes this exact word when it sees the ad go; the two places must
            // agree, or each rewarded ad would count as closed early.
            r.watched = event.detail == "watched";
            r.closedAt = t;
            if (!*r.watched) {
                // The payment may arrive before or after the close. This catches the first order,
                // and the reward_paid branch below catches the second.
                if (r.payments > 0)
                    Warn(t, "reward_paid_after_early_close",
                         fmt::format("reward #{} was paid though the ad was closed early", currentReward_));
                // Pushed straight to the log, ahead of the close event that caused it. Both have
                // the same time, and the stable sort in Finish keeps them in this order.
                log_.events.push_back({.t = t,
                                       .kind = "reward_refused",
                                       .format = "Rewarded",
                                       .detail = "closed early",
                                       .serial = currentReward_,
                                       .scene = scene_});
                // Judged means the outcome is settled, so CheckRewards will not wait for a
                // payment.
                r.judged = true;
            }
        }
    } else if (event.kind == "reward_paid") {
        RewardState& r = rewards_[event.serial];
        // Equal to 2, not at least 2, so a third payment does not repeat the warning.
        if (++r.payments == 2)
            Warn(t, "reward_paid_twice", fmt::format("reward #{} was paid twice", event.serial));
        // Watched is empty until the ad has closed, so a payment made while the ad is still up
        // raises nothing here. Only the first payment is tested; a further one falls under the
        // rule above.
        if (r.watched && !*r.watched && r.payments == 1)
            Warn(t, "reward_paid_after_early_close",
                 fmt::format("reward #{} was paid though the ad was closed early", event.serial));
    } else if (event.kind == "display_failed" && event.format == "Rewarded" && currentReward_) {
        event.serial = currentReward_;
        log_.events.push_back({.t = t,
                               .kind = "reward_refused",
                               .format = "Rewarded",
                               .detail = "display failed",
                               .serial = currentReward_,
                               .scene = scene_});
        rewards_[currentReward_].judged = true;
    }
    log_.events.push_back(std::move(event));
}

// The time may lie in the past, for example when a banner first went missing, so warnings are not
// added in time order. Finish sorts them.
void SessionRecorder::Warn(double t, std::string rule, std::string text) {
    log_.warnings.push_back({t, std::move(rule), std::move(text)});
}

void SessionRecorder::Step(std::string text) {
    Add({.t = e_.realtimeSinceStartup(), .kind = "step", .detail = std::move(text)});
}

void SessionRecorder::Skip(std::string text) {
    Add({.t = e_.realtimeSinceStartup(), .kind = "skip", .detail = std::move(text)});
}

// Meant to be called each frame with the state as it is now; only a change does anything. A new
// label while the lane is on ends one span and starts the next at the same moment: label A from 10
// s, then B at 12 s, leaves A as 10 to 12 and B open from 12. The two touch but do not overlap.
// When the lane goes off, the label passed in is ignored.
void SessionRecorder::SetLane(const std::string& lane, bool on, const std::string& label, double now) {
    Lane& l = lanes_[lane];
    if (l.open && (!on || l.label != label)) {
        log_.spans.push_back({lane, l.label, l.start, now});
        l.open = false;
    }
    if (on && !l.open) {
        l.open = true;
        l.start = now;
        l.label = label;
    }
}

void SessionRecorder::AfterFrame() {
    if (finished_) return;
    const double now = e_.realtimeSinceStartup();
    ++log_.frames;
    const std::string& scene = e_.activeScene().name;
    // The same level loaded again is a new band: its level controller is new.
    play::GameManager* game = play::GameManager::Instance;
    // A controller that is missing for the moment is not taken for a reload, and level_ then keeps
    // the last one seen.
    bool again = scene == scene_ && game && game != level_.get();
    if (game) level_ = engine::Handle<play::GameManager>(game);
    if (scene != scene_ || again) {
        scene_ = scene;
        // Closed by hand because a reloaded level has the same name, and SetLane would otherwise
        // let the old span run on.
        SetLane("scene", false, "", now);
        Add({.t = now, .kind = "scene", .detail = scene});
    }
    SetLane("scene", true, scene_, now);
    // Emptied after the scene is updated, so events queued in the frame of a change are filed
    // under the new scene. It also comes before PollOverlays, so a payment already queued is known
    // when the ad's close is judged.
    for (SessionEvent& ev : inbox_->Take()) Add(std::move(ev));
    PollRequests(now);
    PollAdmobObjects(now);
    // Before PollOverlays, so that a video shown in the same frame as its request is tied to that
    // request and not to the one before.
    PollReward(now);
    // Sets raceRunning_, which PollOverlays reads next.
    PollManager(now);
    PollOverlays(now);
    PollLog(now);
    SetLane("background", e_.applicationPaused(), "background", now);
    CheckRewards(now, false);
}

// Turns the SDKs' running totals into events, one for each step since the last frame. If the
// stored total is 4 and the SDK now says 6, two requests are logged, both with this frame's time.
// Refreshes count as requests, as they do in the constructor's starting totals; the two sums must
// stay alike.
void SessionRecorder::PollRequests(double now) {
    auto& host = coinlume::AdSdkHost::Of(e_);
    gma::GmaStats g = host.gma().stats();
    applovin::MaxStats m = host.max().stats();
    for (sdk::AdFormat f : sdk::kAllAdFormats) {
        int i = sdk::Index(f);
        for (int n = gmaRequests_[i]; n < g.loadRequests[i] + g.refreshes[i]; ++n)
            Add({.t = now, .kind = "request", .format = FormatName(f), .sdk = kAdmob});
        for (int n = maxRequests_[i]; n < m.loadRequests[i] + m.refreshes[i]; ++n)
            Add({.t = now, .kind = "request", .format = FormatName(f), .sdk = kMax});
        gmaRequests_[i] = g.loadRequests[i] + g.refreshes[i];
        maxRequests_[i] = m.loadRequests[i] + m.refreshes[i];
        // An AdMob full-screen load that fails leaves the adapter no ad object to watch: the SDK's own
        // count tells. Banner and MREC failures come from their views' events.
        if (f == sdk::AdFormat::Banner || f == sdk::AdFormat::MRec) continue;
        // The SDK's stats hold only the last error for each format, so several failures within one
        // frame are logged with the same text.
        for (int n = gmaFailures_[i]; n < g.loadFailures[i]; ++n)
            Add({.t = now,
                 .kind = "load_failed",
                 .format = FormatName(f),
                 .sdk = kAdmob,
                 .detail = g.lastLoadError[i]});
        gmaFailures_[i] = g.loadFailures[i];
    }
}

// Follows the ad objects the adapter holds at the moment, one per format. The adapter can replace
// them, so they are compared each frame and a new one gets its handlers once.
void SessionRecorder::PollAdmobObjects(double now) {
    coinlume::AdsManager* mgr = coinlume::AdsManager::instance;
    coinlume::AdNetworkAdmob* admob = mgr ? mgr->Admob.get() : nullptr;
    if (!admob) return;
    // A local copy for the handlers to capture. They are not removed when the recorder is
    // destroyed, so they must not capture it.
    std::shared_ptr<Inbox> inbox = inbox_;
    // Banners and full-screen ads report their revenue alike.
    auto paidTo = [inbox](const std::string& name, const std::string& unit) {
        return [inbox, name, unit](const gma::AdValue& v) {
            inbox->Push({.kind = "paid",
                         .format = name,
                         .sdk = kAdmob,
                         .network = "AdMob",
                         .detail = fmt::format("{} {}", unit, v.CurrencyCode),
                         .value = Dollars(v)});
        };
    };
    auto watchBanner = [&](const std::shared_ptr<gma::BannerView>& view, sdk::AdFormat f) {
        Watched& w = admobObjects_[sdk::Index(f)];
        // Subscribing again to the same object would log each of its events twice.
        if (!view || w.object == view.get()) return;
        w = {view.get(), view};
        std::string name = FormatName(f), unit = view->GetAdUnitID();
        view->OnBannerAdLoaded += [inbox, name, unit] {
            inbox->Push({.kind = "fill", .format = name, .sdk = kAdmob, .network = "AdMob", .detail = unit});
        };
        view->OnBannerAdLoadFailed += [inbox, name, unit](const gma::LoadAdError& error) {
            inbox->Push({.kind = "load_failed",
                         .format = name,
                         .sdk = kAdmob,
                         .detail = fmt::format("{}: {}", unit, error.GetMessage())});
        };
        view->OnAdPaid += paidTo(name, unit);
    };
    auto watchFullScreen = [&](const std::shared_ptr<gma::FullScreenAd>& ad, sdk::AdFormat f) {
        Watched& w = admobObjects_[sdk::Index(f)];
        if (!ad || w.object == ad.get()) return;
        w = {ad.get(), ad};
        std::string name = FormatName(f), unit = ad->GetAdUnitID();
        // The adapter holds an ad object only once its load has filled.
        Add({.t = now, .kind = "fill", .format = name, .sdk = kAdmob, .network = "AdMob", .detail = unit});
        ad->OnAdFullScreenContentFailed += [inbox, name, unit](const gma::AdError& error) {
            inbox->Push({.kind = "display_failed",
                         .format = name,
                         .sdk = kAdmob,
                         .network = "AdMob",
                         .detail = fmt::format("{}: {}", unit, error.GetMessage())});
        };
        ad->OnAdPaid += paidTo(name, unit);
    };
    watchBanner(admob->bannerView, sdk::AdFormat::Banner);
    watchBanner(admob->mrecView, sdk::AdFormat::MRec);
    watchFullScreen(admob->interstitialAd, sdk::AdFormat::Interstitial);
    watchFullScreen(admob->rewardedAd, sdk::AdFormat::Rewarded);
    watchFullScreen(admob->appOpenAd, sdk::AdFormat::AppOpen);
}

// Finds shows and closes by comparing what each SDK has on screen with what it had in the frame
// before. It needs this frame's race state from PollManager and the current request from
// PollReward. The full-screen lanes are then set from the sum of all sources.
void SessionRecorder::PollOverlays(double now) {
    coinlume::AdSdkHost& host = coinlume::AdSdkHost::Of(e_);
    const auto sources = host.overlays();
    const sdk::OverlaySource* maxSource = &host.max();
    // State is kept by position, so overlays() has to list the sources in the same order each
    // frame.
    fullScreens_.resize(sources.size());
    warnedRace_.resize(sources.size(), false);
    bool banner = false, mrec = false, up = false;
    // One lane per SDK: two SDKs know nothing of each other's ads, so an overlap shows between lanes.
    bool upMax = false, upAdmob = false;
    std::string bannerLabel, mrecLabel, upLabel, maxLabel, admobLabel;
    for (size_t i = 0; i < sources.size(); ++i) {
        std::optional<sdk::FullScreenOverlay> fs = sources[i]->CurrentFullScreen();
        std::optional<sdk::FullScreenOverlay>& last = fullScreens_[i];
        // An ad replaced by one of another unit or format gives a close and then a show in the
        // same frame.
        if (last && (!fs || fs->unitId != last->unitId || fs->format != last->format)) {
            // The countdown is the one last seen while the ad was up: 3.0 s left means closed
            // early, 0.1 s means watched. The small allowance covers an ad that ends between two
            // frames.
            Add({.t = now,
                 .kind = "close",
                 .format = last->format,
                 .sdk = sources[i] == maxSource ? kMax : kAdmob,
                 .network = last->network,
                 .detail = last->countdownSeconds > kEarlyCloseSeconds ? "closed early" : "watched"});
            last.reset();
        }
        if (fs && !last)
            Add({.t = now,
                 .kind = "show",
                 .format = fs->format,
                 .sdk = sources[i] == maxSource ? kMax : kAdmob,
                 .network = fs->network,
                 .detail = fs->unitId});
        if (fs) {
            up = true;
            upLabel = fs->format + " | " + fs->network;
            if (sources[i] == maxSource) {
                upMax = true;
                maxLabel = upLabel;
            } else {
                upAdmob = true;
                admobLabel = upLabel;
            }
            // The race goes on behind the ad: race time passed in a frame that began with the ad
            // already on screen (the game should be suspended under it). Once per show.
            if (raceRunning_ && last && !warnedRace_[i] && e_.time() > lastGameTime_ + 1e-9) {
                Warn(now, "fullscreen_during_race",
                     fmt::format("{} ({}) on screen while the race runs on in {}", fs->format, fs->network,
                                 scene_));
                warnedRace_[i] = true;
            } else if (!last) {
                // A new show arms the warning again for this source.
                warnedRace_[i] = false;
            }
        }
        // Stored only now, because the tests above need the overlay of the frame before.
        last = fs;
        for (const sdk::BannerOverlay& b : sources[i]->VisibleBanners()) {
            if (b.format == "MREC") {
                mrec = true;
                mrecLabel = b.network;
            } else {
                banner = true;
                bannerLabel = b.network;
            }
        }
    }
    fullScreenUp_ = up;
    // Updated after the loop, so that each source is compared with the previous frame's game time.
    lastGameTime_ = e_.time();
    SetLane("fullscreen", up, upLabel, now);
    SetLane("fullscreen_max", upMax, maxLabel, now);
    SetLane("fullscreen_admob", upAdmob, admobLabel, now);
    SetLane("banner", banner, bannerLabel, now);
    SetLane("mrec", mrec, mrecLabel, now);
    coinlume::AdsManager* mgr = coinlume::AdsManager::instance;
    // A banner missing under a full-screen ad or in the background is expected. Passing the wish
    // as false then also restarts the count, so the time under an ad is not added to the time
    // hidden afterwards.
    bool covered = up || e_.applicationPaused();
    CheckHidden("banner", mgr && mgr->BannerStatus() && !covered, banner, bannerHiddenSince_, bannerWarned_,
                now);
    CheckHidden("MREC", mgr && mgr->MrecStatus() && !covered, mrec, mrecHiddenSince_, mrecWarned_, now);
}

// Warns once for each unbroken stretch in which something asked for is not visible. A negative
// since means no stretch is running. With a limit of 5 s, a banner missing from 20 s on is
// reported in the first frame past 25 s, and the warning is dated 20 s.
void SessionRecorder::CheckHidden(const char* what, bool wish, bool visible, double& since, bool& warned,
                                  double now) {
    if (!wish || visible) {
        since = -1;
        warned = false;
        return;
    }
    if (since < 0) since = now;
    if (!warned && now - since > rules_.bannerHiddenSeconds) {
        warned = true;
        Warn(since, "banner_hidden",
             fmt::format("the {} was asked for in {} but off screen for more than {:.0f} s", what, scene_,
                         rules_.bannerHiddenSeconds));
    }
}

void SessionRecorder::PollManager(double now) {
    coinlume::AdsManager* mgr = coinlume::AdsManager::instance;
    play::GameManager* game = play::GameManager::Instance;
    play::UIManager* ui = play::UIManager::Instance;
    // The failed panel stops the race by itself, whatever the controller's own flags say.
    bool failedPanel = ui && ui->LevelFailed && ui->LevelFailed->activeInHierarchy();
    raceRunning_ = game && game->gameStarted && !game->gameEnded && !game->gamePaused && !failedPanel;
    SetLane("race", raceRunning_, "race", now);
    if (!mgr) {
        // With no manager there is no state to read, so these lanes are closed rather than left
        // running on their last value.
        for (const char* lane : {"banner_wish", "mrec_wish", "gate_interstitial", "gate_rewarded",
                                 "gate_app_open", "resume_cooldown", "ads_off"})
            SetLane(lane, false, "", now);
        return;
    }
    SetLane("banner_wish", mgr->BannerStatus(), "asked for", now);
    SetLane("mrec_wish", mgr->MrecStatus(), "asked for", now);
    // Each push of the gate is a span of its own (labelled with its end in game time), so that an
    // interstitial shown the frame the gate opened, which closes it again, is not taken as shown
    // inside the earlier closing.
    SetLane("gate_interstitial", mgr->Initialized && !mgr->ReadyForNextInterstitial(),
            fmt::format("closed until game time {:.2f}", mgr->InterstitialTimer), now);
    SetLane("ads_off", !mgr->ShowAllAds, "ShowAllAds off", now);
    // The label is fixed, unlike that of the interstitial gate, so closing this gate again while
    // it is still closed extends the same span.
    SetLane("gate_rewarded", mgr->Initialized && !mgr->ReadyForNextRewarded(), "closed", now);
    // This gate runs on game time and opens only once the timer has been passed, not when it is
    // reached.
    SetLane("gate_app_open", mgr->Initialized && !(e_.time() > mgr->AppOpenTimer), "closed", now);
    // The cooldown runs on real time, so it goes on while game time stands still. The test for a
    // time above 0 keeps the start of a session, before any app-open time is set, from being
    // logged as a cooldown.
    SetLane("resume_cooldown",
            mgr->lastAppOpenTime > 0 &&
                e_.realtimeSinceStartup() - mgr->lastAppOpenTime < coinlume::AdsManager::APP_OPEN_COOLDOWN,
            "cooldown", now);
}

void SessionRecorder::PollReward(double now) {
    // A new reward in the manager's slot: the game asked for a rewarded video.
    coinlume::AdsManager* mgr = coinlume::AdsManager::instance;
    // A probe already in the slot means this request has been taken. Without that test the reward
    // would be wrapped again each frame and one payout would be logged many times.
    if (!mgr || !mgr->OnRewardComplete || mgr->OnRewardComplete.target<RewardProbe>()) return;
    // The package's own request serial where it has one, so the report and its log agree.
    int serial = mgr->RewardRequest() > 0 ? static_cast<int>(mgr->RewardRequest()) : nextRewardSerial_;
    // Keeps the fallback ahead of the package's numbers: after request 7 the next one without a
    // serial becomes 8.
    nextRewardSerial_ = serial + 1;
    currentReward_ = serial;
    rewards_[serial];
    // The game's reward is moved into the probe before the probe takes its place in the slot, so
    // paying it still runs the game's code.
    mgr->OnRewardComplete = RewardProbe{std::move(mgr->OnRewardComplete), inbox_, serial};
    Add({.t = now, .kind = "reward_offered", .format = "Rewarded", .serial = serial});
}

void SessionRecorder::PollLog(double now) {
    std::vector<engine::LogLine> lines = capture_.Lines();
    if (lines.empty()) return;
    capture_.Clear();
    for (const engine::LogLine& line : lines) {
        if (line.level == engine::LogLevel::Warning) ++log_.logWarnings;
        if (line.level == engine::LogLevel::Error) ++log_.logErrors;
        // Searching back from position 0 tests only the start of the line, so a line that merely
        // mentions a toast further on is passed over.
        if (line.text.rfind("Toast (", 0) != 0) continue;
        // Keeps the text after the bracket: "Toast (x): Hi" has "): " at 8, so the message starts
        // at 11 and is "Hi".
        std::string message = line.text.substr(line.text.find("): ") + 3);
        Add({.t = now, .kind = "toast", .detail = message});
        // Matched word for word with the game's message. If that text changes there, this rule
        // falls silent and the request is not marked as refused.
        if (message == "Video Ad not Available!") {
            Warn(now, "rewarded_nothing_loaded",
                 fmt::format("a rewarded video was asked for in {} with nothing loaded", scene_));
            if (currentReward_) {
                Add({.t = now,
                     .kind = "reward_refused",
                     .format = "Rewarded",
                     .detail = "nothing loaded",
                     .serial = currentReward_});
                rewards_[currentReward_].judged = true;
            }
        }
    }
}

// Looks only at rewards whose video was watched to the end and whose outcome is still open. A
// payment settles one quietly. Otherwise it is reported once the wait is over, or at once when
// final is true, as no later frame could bring the payment. The warning carries the time the ad
// closed.
void SessionRecorder::CheckRewards(double now, bool final) {
    for (auto& [serial, r] : rewards_) {
        if (r.judged || !r.watched || !*r.watched) continue;
        if (r.payments > 0) {
            r.judged = true;
            continue;
        }
        if (now - r.closedAt > rules_.rewardWaitSeconds || final) {
            r.judged = true;
            Warn(r.closedAt, "reward_not_paid",
                 fmt::format("reward #{} was watched to the end and not paid within {:.0f} s", serial,
                             rules_.rewardWaitSeconds));
        }
    }
}

// Safe to call twice; the second call returns at once. The inbox and the captured log come first,
// so a payment still queued counts before the rewards are judged for the last time. Overlays are
// not polled again: an ad still up has its span ended here but gets no close event.
void SessionRecorder::Finish() {
    if (finished_) return;
    const double now = e_.realtimeSinceStartup();
    for (SessionEvent& ev : inbox_->Take()) Add(std::move(ev));
    PollLog(now);
    CheckRewards(now, true);
    for (auto& [name, lane] : lanes_)
        if (lane.open) log_.spans.push_back({name, lane.label, lane.start, now});
    lanes_.clear();
    // The end on the engine's clock, the same scale as the events, not the time since the recorder
    // was made.
    log_.duration = now;
    // Needed because inbox events carry earlier times than the polled ones filed before them.
    // Being stable, the sort keeps entries of equal time in the order they were filed, so a
    // reward's offer stays ahead of a show found in the same frame, as CheckSession expects.
    std::stable_sort(log_.events.begin(), log_.events.end(),
                     [](const SessionEvent& a, const SessionEvent& b) { return a.t < b.t; });
    std::stable_sort(log_.spans.begin(), log_.spans.end(),
                     [](const SessionSpan& a, const SessionSpan& b) { return a.start < b.start; });
    std::stable_sort(log_.warnings.begin(), log_.warnings.end(),
                     [](const SessionWarning& a, const SessionWarning& b) { return a.t < b.t; });
    finished_ = true;
}

}  // namespace app
