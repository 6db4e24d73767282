// Which thread the Google Mobile Ads and consent stand-ins raise their events on, and shut-down
// with work in flight.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/FullScreenAd.h"
#include "sdk/gma/MobileAds.h"
#include "sdk/gma/UserMessagingPlatform.h"

namespace {

using sdktest::EventLog;

// Zero jitter fixes each delay, so a test can compute the frame an answer is due in.
// Initialisation at 0.5 s comes before the loads at 1 s, which lets the first test check it alone.
sdk::AdNetworkProfile FixedProfile() {
    sdk::AdNetworkProfile p = sdk::DefaultGmaProfile();
    p.initLatencySeconds = 0.5;
    p.loadLatencySeconds = 1.0;
    p.loadLatencyJitterSeconds = 0.0;
    p.showDurationSeconds = 1.0;
    return p;
}

// Runs the same sequence with both settings. EventLog stores the thread and frame of each entry,
// so the callbacks just add a name and the comparison waits until the end.
TEST(GmaThreads, EventsComeFromTheWorkerOrThroughThePlatformQueueWithForwardingOn) {
    for (bool forwarding : {false, true}) {
        SCOPED_TRACE(forwarding ? "forwarding on" : "forwarding off");
        engine::Engine e;
        EventLog log(e);
        gma::MobileAds ads(e, FixedProfile());
        // Set before Initialize and the loads, so that the first answer already takes the chosen
        // route.
        ads.SetRaiseAdEventsOnMainThread(forwarding);
        EXPECT_EQ(ads.raiseAdEventsOnMainThread(), forwarding);
        std::shared_ptr<gma::InterstitialAd> inter;
        ads.Initialize([&](const gma::InitializationStatus&) { log.Add("init"); });
        gma::InterstitialAd::Load(ads, "unit", {}, [&](std::shared_ptr<gma::InterstitialAd> ad, auto) {
            log.Add("loaded");
            // The ad is kept beyond the callback because the test thread shows it later. Its
            // handlers are attached here, before Show can raise anything.
            inter = ad;
            ad->OnAdFullScreenContentOpened += [&] { log.Add("opened"); };
            ad->OnAdFullScreenContentClosed += [&] { log.Add("closed"); };
        });
        auto banner = gma::BannerView::Create(ads, "banner", gma::AdSize::Banner, gma::AdPosition::Top);
        banner->OnBannerAdLoaded += [&] { log.Add("banner"); };
        banner->LoadAd({});

        const int initFrame = sdktest::FramesFor(e, 0.5);
        e.RunFrames(initFrame);
        if (forwarding) {
            // Due this frame, raised on the main thread when the next frame drains the queue.
            EXPECT_EQ(log.Count("init"), 0);
            EXPECT_FALSE(e.platformQueue().Empty());
            // The answer was queued in the last frame run above, so one more frame is needed
            // before the callback runs.
            e.Tick();
        }
        ASSERT_EQ(log.Count("init"), 1);
        EXPECT_EQ(log.FrameOf("init"), initFrame + (forwarding ? 1 : 0));

        ASSERT_TRUE(
            sdktest::RunUntil(e, [&] { return log.Count("loaded") == 1 && log.Count("banner") == 1; }));
        inter->Show();
        ASSERT_TRUE(sdktest::RunUntil(e, [&] { return log.Count("closed") == 1; }));

        // Without forwarding the SDK's worker raises the events; with it, the thread that ticks
        // the engine does, which is the test's own thread.
        const std::thread::id expected = forwarding ? std::this_thread::get_id() : ads.workerThreadId();
        for (const auto& entry : log.entries()) {
            SCOPED_TRACE(entry.name);
            EXPECT_EQ(entry.thread, expected);
        }
        // init, loaded, banner, opened and closed, once each. The fixed count shows that the loop
        // above covered all five.
        EXPECT_EQ(log.names().size(), 5u);
    }
}

// The form is requested inside the update callback, so the second answer comes from a call made on
// the worker itself. Nothing here answers the form; the 0.5 s delay in the profile does.
TEST(GmaThreads, ConsentAnswersComeFromTheConsentWorker) {
    engine::Engine e;
    EventLog log(e);
    sdk::ConsentProfile profile;
    profile.inEea = true;
    profile.userAnswerDelaySeconds = 0.5;
    gma::ump::UserMessagingPlatform ump(e, profile);
    ump.Update({}, [&](std::optional<gma::ump::FormError>) {
        log.Add("updated");
        ump.LoadAndShowConsentFormIfRequired(
            [&](std::optional<gma::ump::FormError>) { log.Add("dismissed"); });
    });
    ASSERT_TRUE(sdktest::RunUntil(e, [&] { return log.Count("dismissed") == 1; }));
    for (const auto& entry : log.entries()) EXPECT_EQ(entry.thread, ump.workerThreadId());
    // The loop above would also pass if the worker id were the test thread's own, so the two are
    // compared separately.
    EXPECT_NE(ump.workerThreadId(), std::this_thread::get_id());
}

// Shuts down in the middle of a burst of loads, then keeps using the ad objects and the engine. A
// callback that runs once Shutdown has returned is counted in late, which must stay 0.
TEST(GmaThreads, ShutDownWithLoadsInFlightJoinsAndRunsNoCallbackAfterwards) {
    for (bool forwarding : {false, true}) {
        SCOPED_TRACE(forwarding ? "forwarding on" : "forwarding off");
        engine::Engine e;
        sdk::AdNetworkProfile p = FixedProfile();
        p.loadLatencySeconds = 0.1;
        // A jitter this large beside the 0.1 s base spreads the answers over many frames, so
        // shut-down finds some delivered and others pending.
        p.loadLatencyJitterSeconds = 1.0;
        p.refreshIntervalSeconds = 1.0;
        auto ads = std::make_unique<gma::MobileAds>(e, p);
        ads->SetRaiseAdEventsOnMainThread(forwarding);
        std::atomic<bool> down{false};
        // Atomic because, without forwarding, the worker increments these while the test thread
        // reads them.
        std::atomic<int> calls{0}, late{0};
        auto count = [&] {
            ++calls;
            if (down) ++late;
        };
        std::vector<std::shared_ptr<gma::BannerView>> banners;
        for (int i = 0; i < 4; ++i) {
            banners.push_back(gma::BannerView::Create(*ads, "b", gma::AdSize::Banner, gma::AdPosition::Top));
            banners.back()->OnBannerAdLoaded += count;
            banners.back()->OnAdPaid += [&](const gma::AdValue&) { count(); };
            banners.back()->LoadAd({});
        }
        std::vector<std::shared_ptr<gma::RewardedAd>> kept;
        for (int i = 0; i < 30; ++i)
            gma::RewardedAd::Load(*ads, "r", {}, [&](std::shared_ptr<gma::RewardedAd> ad, auto) {
                count();
                if (ad) kept.push_back(ad);  // the worker (or main) thread alone touches it before shut-down
            });
        ads->Initialize([&](const gma::InitializationStatus&) { count(); });
        // Stop while some answers have come, others are due, and (forwarded) some wait in the queue.
        ASSERT_TRUE(
            sdktest::RunUntil(e, [&] { return calls > 3 && (!forwarding || !e.platformQueue().Empty()); }));
        ads->Shutdown();
        // Set after Shutdown has returned, so a callback that finishes during the call is not
        // counted as late.
        down = true;
        // 30 rewarded loads, 4 banners and 1 initialisation would give at least 35 calls. Fewer
        // than that proves work was still pending at shut-down.
        EXPECT_LT(calls.load(), 30 + 4 + 1);
        // Ad objects outlive the SDK safely: their calls do nothing.
        for (auto& b : banners) {
            b->LoadAd({});
            b->Show();
            EXPECT_FLOAT_EQ(b->GetHeightInPixels(), 0.f);
        }
        for (auto& r : kept) {
            EXPECT_FALSE(r->CanShowAd());
            r->Show([&](const gma::Reward&) { count(); });
        }
        // A load started after shut-down must not answer either, not even with an error.
        gma::InterstitialAd::Load(*ads, "i", {}, [&](auto, auto) { count(); });
        e.RunFrames(sdktest::FramesFor(e, 5.0));
        // The engine outlives the SDK object, so the last ten frames would expose queued work that
        // still reached a callback after destruction.
        ads.reset();
        e.RunFrames(10);
        EXPECT_EQ(late.load(), 0);
    }
}

// Waits until the form is on screen, then shuts down before its 1 s answer is due. The 3 s that
// follow go well past that moment, so an answer that survived would raise the callback or store
// the consent key.
TEST(GmaThreads, ConsentShutDownWithAFormShowingDropsTheAnswer) {
    engine::Engine e;
    std::atomic<int> calls{0};
    sdk::ConsentProfile profile;
    profile.inEea = true;
    profile.userAnswerDelaySeconds = 1.0;
    auto ump = std::make_unique<gma::ump::UserMessagingPlatform>(e, profile);
    ump->Update({}, [&](std::optional<gma::ump::FormError>) {
        ump->LoadAndShowConsentFormIfRequired([&](std::optional<gma::ump::FormError>) { ++calls; });
    });
    ASSERT_TRUE(sdktest::RunUntil(e, [&] { return ump->formShowing().has_value(); }));
    ump->Shutdown();
    EXPECT_FALSE(ump->AnswerForm(true));
    e.RunFrames(sdktest::FramesFor(e, 3.0));
    EXPECT_EQ(calls.load(), 0);
    EXPECT_FALSE(e.prefs().HasKey(gma::ump::kPurposeConsentsKey, engine::PrefNamespace::Shared));
}

}  // namespace
