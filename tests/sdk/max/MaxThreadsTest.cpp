// Which thread the MAX stand-in raises its events on, and shut-down with work in flight.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/core/Engine.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/max/MaxSdk.h"

namespace {

using applovin::AdInfo;
using applovin::ErrorInfo;
using sdktest::EventLog;

// Zero jitter makes every latency exact, so a test can work out the frame in which an event is
// due.
sdk::AdNetworkProfile FixedProfile() {
    sdk::AdNetworkProfile p = sdk::DefaultMaxProfile();
    p.initLatencySeconds = 1.0;
    p.loadLatencySeconds = 0.5;
    p.loadLatencyJitterSeconds = 0.0;
    p.showDurationSeconds = 1.0;
    return p;
}

// Runs the same init, load and show sequence once per mode on a fresh engine, then checks that all
// logged events came from the one expected thread.
TEST(MaxThreads, EventsComeFromTheWorkerOrThroughThePlatformQueueWhenInvokedOnTheMainThread) {
    for (bool mainThread : {false, true}) {
        SCOPED_TRACE(mainThread ? "main thread on" : "main thread off");
        engine::Engine e;
        EventLog log(e);
        // Declared after the log, so it is destroyed first, and its handlers, which hold
        // references to the log, cannot outlive it.
        applovin::MaxSdk max(e, FixedProfile());
        max.SetInvokeEventsOnMainThread(mainThread);
        EXPECT_EQ(max.invokeEventsOnMainThread(), mainThread);
        auto& cb = max.Callbacks();
        cb.OnSdkInitializedEvent += [&](const applovin::SdkConfiguration&) {
            log.Add("initialized");
            max.CreateBanner("banner", applovin::AdViewPosition::TopCenter);
            max.LoadRewardedAd("rewarded");
        };
        cb.Banner.OnAdLoadedEvent += [&](const std::string&, const AdInfo&) { log.Add("banner"); };
        cb.Rewarded.OnAdLoadedEvent += [&](const std::string& unit, const AdInfo&) {
            log.Add("rewarded");
            max.ShowRewardedAd(unit);
        };
        cb.Rewarded.OnAdDisplayedEvent += [&](const std::string&, const AdInfo&) { log.Add("displayed"); };
        cb.Rewarded.OnAdReceivedRewardEvent +=
            [&](const std::string&, const applovin::Reward&, const AdInfo&) { log.Add("reward"); };
        cb.Rewarded.OnAdHiddenEvent += [&](const std::string&, const AdInfo&) { log.Add("hidden"); };
        max.InitializeSdk();

        const int initFrame = sdktest::FramesFor(e, 1.0);
        e.RunFrames(initFrame);
        // In this mode the worker only queues the event. After the init frames it waits in the
        // platform queue, and the next tick delivers it, hence the extra frame expected below.
        if (mainThread) {
            EXPECT_EQ(log.Count("initialized"), 0);
            EXPECT_FALSE(e.platformQueue().Empty());
            e.Tick();
        }
        ASSERT_EQ(log.Count("initialized"), 1);
        EXPECT_EQ(log.FrameOf("initialized"), initFrame + (mainThread ? 1 : 0));
        // Hidden is the last event of the rewarded ad: 0.5 s to load plus 1 s on show. The banner
        // needs the same 0.5 s, so its event is in by then too.
        ASSERT_TRUE(sdktest::RunUntil(e, [&] { return log.Count("hidden") == 1; }));
        EXPECT_EQ(log.Count("banner"), 1);
        EXPECT_EQ(log.Count("reward"), 1);

        const std::thread::id expected = mainThread ? std::this_thread::get_id() : max.workerThreadId();
        for (const auto& entry : log.entries()) {
            SCOPED_TRACE(entry.name);
            EXPECT_EQ(entry.thread, expected);
        }
    }
}

TEST(MaxThreads, ShutDownWithLoadsInFlightJoinsAndRunsNoCallbackAfterwards) {
    for (bool mainThread : {false, true}) {
        SCOPED_TRACE(mainThread ? "main thread on" : "main thread off");
        engine::Engine e;
        sdk::AdNetworkProfile p = FixedProfile();
        p.initLatencySeconds = 0.1;
        p.loadLatencySeconds = 0.1;
        // The jitter spreads the twenty loads out, so some are still pending when shut-down comes.
        p.loadLatencyJitterSeconds = 1.0;
        // Held by pointer so that the test can destroy it while the engine goes on running frames.
        auto max = std::make_unique<applovin::MaxSdk>(e, p);
        max->SetInvokeEventsOnMainThread(mainThread);
        // Atomic because with the main-thread mode off the handlers run on the worker while the
        // test thread reads and writes these.
        std::atomic<bool> down{false};
        std::atomic<int> calls{0}, late{0};
        auto count = [&] {
            ++calls;
            if (down) ++late;
        };
        auto& cb = max->Callbacks();
        cb.OnSdkInitializedEvent += [&](const applovin::SdkConfiguration&) {
            count();
            for (int i = 0; i < 20; ++i) max->LoadInterstitial("inter-" + std::to_string(i));
            max->CreateBanner("banner", applovin::AdViewPosition::TopLeft);
            max->SetBannerExtraParameter("banner", "ad_refresh_seconds", "10");
        };
        cb.Interstitial.OnAdLoadedEvent += [&](const std::string& unit, const AdInfo&) {
            count();
            max->ShowInterstitial(unit);  // one shows, the others fail: more events in flight
        };
        cb.Interstitial.OnAdDisplayFailedEvent +=
            [&](const std::string&, const ErrorInfo&, const AdInfo&) { count(); };
        cb.Interstitial.OnAdHiddenEvent += [&](const std::string&, const AdInfo&) { count(); };
        cb.Banner.OnAdLoadedEvent += [&](const std::string&, const AdInfo&) { count(); };
        max->InitializeSdk();
        // With the main-thread mode on, the wait also asks for a non-empty queue, so shut-down
        // meets an event that is queued but not yet delivered.
        ASSERT_TRUE(
            sdktest::RunUntil(e, [&] { return calls > 5 && (!mainThread || !e.platformQueue().Empty()); }));
        max->Shutdown();
        // Set only once Shutdown has returned, so a callback that finishes during the call is not
        // counted as late.
        down = true;
        // Calls after shut-down do nothing.
        max->LoadInterstitial("after");
        EXPECT_FALSE(max->IsInterstitialReady("inter-0"));
        max->ShowInterstitial("inter-0");
        // Five seconds outlast load latency, jitter and show time together (0.1 + 1.0 + 1.0).
        e.RunFrames(sdktest::FramesFor(e, 5.0));
        // Frames run after the destruction as well, because an entry left in the platform queue
        // would only run then.
        max.reset();
        e.RunFrames(10);
        EXPECT_EQ(late.load(), 0);
    }
}

}  // namespace
