// The simulated connection as the SDK stand-ins see it: offline, every ad load and refresh answers its
// SDK's no-connection error (leaving the injected faults for later), the consent update and the
// remote fetch fail with a network error, and analytics and attribution keep their events on the
// device until the connection is back; a profile's schedule takes the device offline and back.
#include "sdk/common/NetworkLink.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/attribution/Simulation.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/firebase/Analytics.h"
#include "sdk/firebase/RemoteConfig.h"
#include "sdk/firebase/Simulation.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/FullScreenAd.h"
#include "sdk/gma/MobileAds.h"
#include "sdk/gma/UserMessagingPlatform.h"
#include "sdk/max/MaxSdk.h"

namespace {

using engine::NetworkReachability;
using sdk::AdFormat;

// Overrides the reachability and spends one frame, so the link has already taken the new state
// when this returns. Each call therefore also moves the simulated clock on by 1/60 s.
void SetOnline(engine::Engine& e, bool online) {
    e.application().OverrideReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
    e.Tick();  // the link samples at the start of a frame
}

// With the jitter gone a load answers after a fixed 0.5 s, which is 30 frames, so the 40 frames
// the tests run after each load are enough. A banner's refresh follows 2 s after its last answer.
sdk::AdNetworkProfile Quick(sdk::AdNetworkProfile p) {
    p.loadLatencyJitterSeconds = 0;
    p.loadLatencySeconds = 0.5;
    p.initLatencySeconds = 0.1;
    p.refreshIntervalSeconds = 2.0;
    return p;
}

TEST(NetworkLink, FollowsTheSimulatedReachabilityOnlyNotTheMachine) {
    engine::Engine e;
    sdk::NetworkLink& link = sdk::NetworkLink::Of(e);
    EXPECT_TRUE(link.online());  // the machine's own interfaces never count
    std::vector<bool> heard;
    // Watch reports the current state at once: the first true in heard comes from this call,
    // before the connection has changed.
    link.Watch([&](bool on) { heard.push_back(on); });
    SetOnline(e, false);
    EXPECT_FALSE(link.online());
    SetOnline(e, true);
    // Dropping the override while already online changes nothing for the link, so heard gets no
    // fourth entry.
    e.application().ClearReachabilityOverride();
    e.Tick();
    EXPECT_TRUE(link.online());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST(NetworkLink, OfflineAdMobLoadsAndRefreshesFailWithItsNetworkErrorAndKeepTheFaultsForLater) {
    engine::Engine e;
    sdk::AdNetworkProfile p = Quick(sdk::DefaultGmaProfile());
    // One injected error, which the offline load must leave unspent for the first load made
    // online.
    p.format(AdFormat::Interstitial).loadErrors = 1;
    gma::MobileAds ads(e, p);
    SetOnline(e, false);
    std::vector<std::string> answers;
    // Runs past the 30 frames of latency, so each call adds its one answer before it returns and
    // the answers stay in load order.
    auto load = [&] {
        gma::InterstitialAd::Load(ads, "inter", {}, [&](std::shared_ptr<gma::InterstitialAd> ad, auto error) {
            answers.push_back(ad ? "filled" : error->GetMessage());
        });
        e.RunFrames(40);
    };
    load();
    auto banner = gma::BannerView::Create(ads, "banner", gma::AdSize::Banner, gma::AdPosition::Top);
    int bannerFailures = 0, bannerFills = 0;
    banner->OnBannerAdLoadFailed += [&](const gma::LoadAdError& error) {
        EXPECT_EQ(error.GetCode(), static_cast<int>(gma::ErrorCode::NetworkError));
        ++bannerFailures;
    };
    banner->OnBannerAdLoaded += [&] { ++bannerFills; };
    banner->LoadAd({});
    // 300 frames: the load fails at about 0.5 s, the refresh starts 2 s later and fails at about 3
    // s, which gives the two failures expected at least.
    e.RunFrames(60 * 5);  // the load and a refresh
    EXPECT_GE(bannerFailures, 2);
    EXPECT_EQ(bannerFills, 0);
    EXPECT_EQ(ads.stats().loadFailures[sdk::Index(AdFormat::Interstitial)], 1);

    SetOnline(e, true);
    load();  // the injected error comes now, on the first load that reaches the network
    load();
    // The texts tell the two failures apart: the longer one is the missing connection, the bare
    // "Network error." is the injected fault, and the third load finds the fault used up.
    EXPECT_EQ(answers, (std::vector<std::string>{"Network error: no internet connection.", "Network error.",
                                                 "filled"}));
    e.RunFrames(60 * 3);
    EXPECT_GT(bannerFills, 0);  // the next refresh fills
    // The callbacks hold the answers and counters by reference, and those locals are destroyed
    // before ads, so the shutdown comes while they still exist.
    ads.Shutdown();
}

TEST(NetworkLink, OfflineMaxLoadsFailWithNoNetwork) {
    engine::Engine e;
    applovin::MaxSdk max(e, Quick(sdk::DefaultMaxProfile()));
    std::vector<applovin::ErrorCode> failures;
    int fills = 0;
    max.Callbacks().Interstitial.OnAdLoadFailedEvent +=
        [&](const std::string&, const applovin::ErrorInfo& error) { failures.push_back(error.Code); };
    max.Callbacks().Interstitial.OnAdLoadedEvent +=
        [&](const std::string&, const applovin::AdInfo&) { ++fills; };
    max.InitializeSdk();
    // Initialization takes 0.1 s, or 6 frames, and ends while still online, so the failure below
    // can come from the load alone.
    e.RunFrames(20);
    SetOnline(e, false);
    max.LoadInterstitial("inter");
    e.RunFrames(40);
    EXPECT_EQ(failures, std::vector<applovin::ErrorCode>{applovin::ErrorCode::NoNetwork});
    SetOnline(e, true);
    max.LoadInterstitial("inter");
    e.RunFrames(40);
    EXPECT_EQ(fills, 1);
    max.Shutdown();
}

TEST(NetworkLink, OfflineTheConsentUpdateAndTheRemoteFetchFailWithANetworkError) {
    engine::Engine e;
    firebase::Simulation& sim = firebase::Simulation::Of(e);
    gma::ump::UserMessagingPlatform ump(e);
    SetOnline(e, false);
    // The outer optional says whether the callback has run, the inner one whether it brought an
    // error. A plain optional could not tell "no answer yet" from "answered without error".
    std::optional<std::optional<gma::ump::FormError>> update;
    ump.Update({}, [&](std::optional<gma::ump::FormError> error) { update = error; });
    // In Firebase a cache expiration of zero asks for fresh values, so this fetch needs the
    // connection.
    auto fetch = firebase::remote_config::RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0));
    e.RunFrames(60);
    ASSERT_TRUE(update.has_value());
    ASSERT_TRUE(update->has_value());
    EXPECT_NE((*update)->Message.find("no internet connection"), std::string::npos);
    // A failed update leaves the status as it was before the first answer.
    EXPECT_EQ(ump.GetConsentStatus(), gma::ump::ConsentStatus::Unknown);
    ASSERT_TRUE(fetch.IsCompleted());
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(sim.server().requests(), 0);  // it never reached the server
    ump.Shutdown();
}

TEST(NetworkLink, AnalyticsAndAttributionKeepTheirEventsUntilTheConnectionIsBack) {
    engine::Engine e;
    firebase::Simulation& sim = firebase::Simulation::Of(e);
    attribution::Simulation& att = attribution::Simulation::Of(e);
    firebase::analytics::SetAnalyticsCollectionEnabled(true);
    attribution::AttributionSdk::PreInit("0123456789abcdef");
    SetOnline(e, false);
    // Read in the same frame as the LogEvent call, since the clock moves with the ticks. A stamp
    // taken on delivery would be about 2 s later, after the 120 frames below.
    double loggedAt = e.realtimeSinceStartup();
    firebase::analytics::LogEvent("ad_impression", {{"value", 0.01}});
    attribution::AdImpression impression;
    impression.ecpm = 10.0;
    attribution::AttributionSdk::TrackAdImpression(impression);
    e.RunFrames(120);
    EXPECT_TRUE(sim.analytics().events("ad_impression").empty());
    // Being absent from the sent events is not enough: the event must also sit in the queue, or it
    // would have been lost.
    EXPECT_EQ(sim.analytics().queuedEvents().size(), 1u);
    EXPECT_TRUE(att.recorder().impressions().empty());
    EXPECT_EQ(att.recorder().queuedImpressions().size(), 1u);

    SetOnline(e, true);
    // The single frame inside SetOnline is enough to send what both queues held.
    auto sent = sim.analytics().events("ad_impression");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_DOUBLE_EQ(sent[0].realtime, loggedAt);  // stamped when it was logged
    EXPECT_TRUE(sim.analytics().queuedEvents().empty());
    ASSERT_EQ(att.recorder().impressions().size(), 1u);
    EXPECT_DOUBLE_EQ(att.recorder().impressions()[0].ecpm, 10.0);
}

TEST(NetworkLink, AProfileScheduleTakesTheDeviceOfflineAndBack) {
    engine::LogCapture capture;
    sdk::AdsProfile p = sdk::ParseAdsProfile(
        R"({"connection": {"offline": [{"from": 1, "to": 2}, {"from": 3}, {"from": 5, "to": 4}, 7]}})",
        "test");
    // Kept are 1 to 2 s and the open window from 3 s. The window from 5 to 4 and the bare 7 are
    // dropped with one warning each, without spoiling the rest of the list.
    ASSERT_EQ(p.offline.size(), 2u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);  // the backwards window and the number
    engine::Engine e;
    sdk::NetworkLink& link = sdk::NetworkLink::Of(e);
    link.SetSchedule(p.offline);
    // Ticks until the clock reaches t, then once more, because the link samples at the start of a
    // frame and must see a time at or past t. The clock does not run back, so calls need rising
    // times.
    auto onlineAt = [&](double t) {
        while (e.realtimeSinceStartup() < t) e.Tick();
        e.Tick();
        return std::pair{link.online(),
                         e.application().internetReachability() != NetworkReachability::NotReachable};
    };
    EXPECT_EQ(onlineAt(0.5), std::pair(true, true));
    EXPECT_EQ(onlineAt(1.5), std::pair(false, false));  // the game sees the same connection
    EXPECT_EQ(onlineAt(2.5), std::pair(true, true));
    // A window without "to" has no end, so 7 s after its start the device is still offline.
    EXPECT_EQ(onlineAt(10.0), std::pair(false, false));  // from 3 s on
}

}  // namespace
