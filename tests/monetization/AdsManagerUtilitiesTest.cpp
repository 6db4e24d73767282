// The manager's per-frame drive, its life across scenes, its utilities, the MAX ad-view extras and
// the revenue that both adapters report.
#include "monetization/AdsPackageFixture.h"
#include "sdk/attribution/Simulation.h"
#include "sdk/firebase/Simulation.h"
#include "services/FirebaseRemote.h"

namespace adstest {
namespace {

using UtilitiesTest = AdsPackageTest;

// Records when the manager ticks the connectivity watch.
class RecordingCheck : public coinlume::InternetCheck {
public:
    // Keeps a reference, not a copy. The test's vector dies before the manager that holds this
    // check, so no frame may run once the test body has ended.
    explicit RecordingCheck(std::vector<std::string>& order) : order_(order) {}
    void CheckInternet() override { order_.push_back("check"); }
    // Drops the callback, so the manager never hears a connectivity result from this check.
    void SetCallback(std::function<void(bool)>) override {}

private:
    std::vector<std::string>& order_;
};

// The delayed call itself enqueues the second entry, so the expected order can arise in one frame
// only if the queue is drained after the delayed calls. Drained before them, "queued" would miss
// the frame and the record would read delayed, check.
TEST_F(UtilitiesTest, EachFrameRunsTheDueDelayedCallsThenTheQueueThenTheConnectivityCheck) {
    std::vector<std::string> order;
    manager->InternetChecker = std::make_unique<RecordingCheck>(order);
    // A first frame gets start-up work out of the way, and the clear after it leaves the record to
    // the single frame under test.
    e.Tick();
    order.clear();
    coinlume::MethodInvoker::InvokeDelayed(
        [&] {
            order.push_back("delayed");
            coinlume::ThreadDispatcher::Enqueue([&] { order.push_back("queued"); });
        },
        0.f, false);
    e.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"delayed", "queued", "check"}));
}

// Loads a scene that brings a manager of its own. The count of 1 shows that the newcomer is really
// gone, not merely passed over as the instance.
TEST_F(UtilitiesTest, TheManagerOutlivesItsSceneAndAnotherScenesManagerGoes) {
    e.RegisterScene(1, "Menu", [](engine::Engine& engine) {
        engine.CreateObject("AdsManager").AddComponent<coinlume::AdsManager>();
    });
    e.LoadScene(1);
    e.Tick();
    e.Tick();
    EXPECT_EQ(AdsManager::instance, manager);
    EXPECT_EQ(e.FindObjectsOfType<coinlume::AdsManager>().size(), 1u);
}

TEST_F(UtilitiesTest, UtilitiesAskTheRightPlaces) {
    // The profile is copied, changed and set back before StartPackage, so the package meets a
    // tablet from its first question on.
    sdk::AdNetworkProfile tablet = maxSdk().profile();
    tablet.isTablet = true;
    maxSdk().SetProfile(tablet);
    StartPackage();
    EXPECT_TRUE(manager->isTablet());
    // Asked between the two isTablet calls, so the single SDK query counted below has to cover all
    // three.
    EXPECT_EQ(manager->GetBannerHeight(), 140);
    EXPECT_TRUE(manager->isTablet());
    EXPECT_EQ(maxSdk().stats().tabletQueries, 1);  // asked once, then cached

    manager->LogEvent("level_start");
    auto events = firebase::Simulation::Of(e).analytics().events("level_start");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].parameters.empty());

    // The first call has no value to return yet. The answer arrives with the next frame and is
    // checked through the log, where "Ad ID: " matches whatever ID follows it.
    EXPECT_FALSE(manager->GetAdvertisingID().has_value());
    e.Tick();
    EXPECT_TRUE(log.Contains("Ad ID: "));
    EXPECT_TRUE(log.Contains("Limit Ad Tracking Enabled: False"));
}

TEST_F(UtilitiesTest, RemoteSettingsReadsTheRemoteValueUntilARecordIsApplied) {
    // The JSON names one field, which lets the test tell a read from an apply: RemoteSettings
    // gives 30 while the manager's own delay stays at 3.
    coinlume::FirebaseRemote::AddOrUpdateValue("AdsSettings", std::string(R"({"NextInterstitialDelay":30})"));
    EXPECT_EQ(manager->RemoteSettings().NextInterstitialDelay, 30);
    EXPECT_EQ(manager->NextInterstitialDelay, 3);  // read, not applied
    coinlume::AdsRemoteSettings record;
    record.ShowAllAds = false;
    manager->ApplyRemote(record);
    // The stored JSON says nothing of ShowAllAds, so the false must come from the applied record,
    // which now takes precedence over the remote value.
    EXPECT_FALSE(manager->RemoteSettings().ShowAllAds);
    EXPECT_FALSE(manager->ShowAllAds);
    manager->ShowAdaptiveBanner();
    EXPECT_FALSE(manager->BannerStatus());
}

TEST_F(UtilitiesTest, BrokenRemoteSettingsGiveTheDefaultsWithALogLine) {
    // Text that cannot be parsed must yield a complete default record and a log line, with no
    // exception reaching the caller.
    coinlume::FirebaseRemote::AddOrUpdateValue("AdsSettings", std::string("{not json"));
    EXPECT_EQ(manager->RemoteSettings(), coinlume::AdsRemoteSettings{});
    EXPECT_TRUE(log.Contains("AdsSettings could not be read"));
}

struct ViewExtrasCase {
    coinlume::BannerWidth width;
    // Seconds for the banner. The MREC gets 5 more, so 25 gives 25 and 30, and a mix-up of the two
    // views would fail the test.
    int refresh;
    float expectedWidth;  // 0: the SDK's own
};

// GoogleTest finds this overload by argument type and prints a failing case as, say, "half, 25 s"
// instead of raw bytes.
void PrintTo(const ViewExtrasCase& c, std::ostream* os) {
    *os << (c.width == coinlume::BannerWidth::Half ? "half" : "full") << ", " << c.refresh << " s";
}

class MaxViewExtrasTest : public AdsPackageTest, public ::testing::WithParamInterface<ViewExtrasCase> {};

TEST_P(MaxViewExtrasTest, TheBannerAndMrecCarryTheirExtras) {
    // These fields are set before StartPackage so that they are in place when the package
    // initializes.
    manager->BannerSize = GetParam().width;
    manager->BannerRefreshRate = GetParam().refresh;
    manager->MRecRefreshRate = GetParam().refresh + 5;
    StartPackage();
    auto banner = maxSdk().adViewState(kMaxBanner);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(banner->widthDp, GetParam().expectedWidth);
    EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
    EXPECT_EQ(banner->extraParameters.at("ad_refresh_seconds"), std::to_string(GetParam().refresh));
    EXPECT_TRUE(banner->autoRefresh);
    auto mrec = maxSdk().adViewState(kMaxMrec);
    ASSERT_TRUE(mrec.has_value());
    EXPECT_EQ(mrec->extraParameters.at("ad_refresh_seconds"), std::to_string(GetParam().refresh + 5));
    // Uses count because at() would throw on the key that is expected to be absent.
    EXPECT_EQ(mrec->extraParameters.count("adaptive_banner"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Extras, MaxViewExtrasTest,
                         ::testing::Values(ViewExtrasCase{coinlume::BannerWidth::Half, 25, 320.f},
                                           ViewExtrasCase{coinlume::BannerWidth::Full, 10, 0.f}));

// The paid events are reported on the SDKs' threads.
using AdapterRevenueThreads = AdsPackageTest;

TEST_F(AdapterRevenueThreads, EachSlotReportsUnderItsOwnUnitAndFormat) {
    StartPackage();
    auto& analytics = firebase::Simulation::Of(e).analytics();
    // Drops whatever start-up logged, so the loop below sees just the impressions of the three ads
    // shown here.
    analytics.ClearEvents();
    manager->UseAdmobCollapsible = true;
    manager->ShowAdaptiveBanner();  // an AdMob collapsible banner
    // A load takes 1 s in the fixture's profile, so 2 s let the collapsible banner load and pay.
    RunRealSeconds(2.0);
    manager->ShowAdmobInterstitial("level_end", true);  // static: AdMob
    // The ad closes itself after 5 s, so 7 s cover the whole show with 2 s to spare.
    RunRealSeconds(7.0);
    // Its 5 s on screen stood still in game time: the pacing would hold the next one back.
    manager->ResetInterstitialTime();
    manager->ShowAdmobInterstitial();  // MAX
    RunRealSeconds(7.0);

    std::vector<std::pair<std::string, std::string>> seen;  // (platform, format)
    for (const auto& event : analytics.events("ad_impression")) {
        // Parameters are picked by name, so their order is free. One that is missing stays empty
        // and matches no branch below.
        std::string platform, format, unit;
        for (const auto& p : event.parameters) {
            if (p.name == "ad_platform") platform = std::get<std::string>(p.value);
            if (p.name == "ad_format") format = std::get<std::string>(p.value);
            if (p.name == "ad_unit_name") unit = std::get<std::string>(p.value);
        }
        // These unit checks pass silently if no such event came, so the has() checks at the end
        // are needed to prove that all three pairs were seen.
        if (platform == "Admob" && format == "Interstitial") {
            EXPECT_EQ(unit, "admob-inter");
        }
        if (platform == "Admob" && format == "CollapsibleBanner") {
            EXPECT_EQ(unit, "admob-banner");
        }
        if (platform == "AppLovin" && format == "Interstitial") {
            EXPECT_EQ(unit, kMaxInterstitial);
        }
        seen.emplace_back(platform, format);
    }
    auto has = [&](const char* platform, const char* format) {
        return std::find(seen.begin(), seen.end(), std::pair<std::string, std::string>{platform, format}) !=
               seen.end();
    };
    EXPECT_TRUE(has("Admob", "CollapsibleBanner"));
    EXPECT_TRUE(has("Admob", "Interstitial"));
    EXPECT_TRUE(has("AppLovin", "Interstitial"));
}

// Paid events on the SDKs' threads in a scene without the attribution bridge: the forwarding is
// skipped with one warning line while the bridge is missing; a bridge left at its default app key
// reports.
TEST_F(AdapterRevenueThreads, WithoutTheBridgeOneWarningAndTheDefaultAppKeyReports) {
    StartPackage();
    auto& attributionSim = attribution::Simulation::Of(e);
    const std::string missing = "AttributionBridge has not started or is gone";
    manager->ShowAdaptiveBanner();
    manager->ShowAdmobInterstitial();
    RunRealSeconds(12.0);  // the interstitial, the banner and its refresh have paid
    // Analytics still gets its impressions without the bridge. Two or more of them against a
    // single warning shows that the line is not repeated per payment.
    EXPECT_GE(firebase::Simulation::Of(e).analytics().events("ad_impression").size(), 2u);
    EXPECT_EQ(log.Count(missing), 1u);
    EXPECT_TRUE(attributionSim.recorder().impressions().empty());

    auto& bridge = object->AddComponent<coinlume::AttributionBridge>();
    EXPECT_EQ(bridge.AppKey, coinlume::AttributionBridge::kDefaultAppKey);
    EXPECT_TRUE(coinlume::AttributionBridge::IsWellFormedAppKey(bridge.AppKey));
    // The bridge initializes the attribution SDK in the frame after it is added, not inside
    // AddComponent.
    e.Tick();
    ASSERT_EQ(attributionSim.recorder().inits().size(), 1u);
    EXPECT_EQ(attributionSim.recorder().inits()[0].appKey, coinlume::AttributionBridge::kDefaultAppKey);
    // Nothing new is shown here, so the impressions expected next come from the banner that is
    // still refreshing.
    RunRealSeconds(12.0);
    EXPECT_FALSE(attributionSim.recorder().impressions().empty());

    e.Destroy(bridge);
    e.Tick();
    RunRealSeconds(24.0);               // more refreshes pay
    // The log count is cumulative: 1 from the first absence plus 1 now. The bridge's presence in
    // between has armed the warning again.
    EXPECT_EQ(log.Count(missing), 2u);  // one line for the new absence
}

// Firebase Analytics drops names over 40 characters; the game's long names stay as they are and the
// manager says so once per name.
TEST_F(UtilitiesTest, AnEventNameOverFortyCharactersIsWarnedAboutOncePerName) {
    StartPackage();
    auto& analytics = firebase::Simulation::Of(e).analytics();
    const std::string longName = "playerSeeRewardedVideoToswitchEnvironmentOpenWorldChooseBricks";
    // Exactly at the limit, so it must pass: three calls give three events and no warning is due.
    const std::string forty(40, 'a');
    // Three rounds separate the two warnings: the manager's appears once for the long name, the
    // SDK's own three times.
    for (int i = 0; i < 3; ++i) {
        manager->LogEvent(longName);
        manager->LogEvent(forty);
    }
    EXPECT_TRUE(analytics.events(longName).empty());
    EXPECT_EQ(analytics.events(forty).size(), 3u);
    EXPECT_EQ(log.Count("Analytics event \"" + longName + "\" has 62 characters"), 1u);
    EXPECT_EQ(log.Count("event name '" + longName + "' is longer than 40 characters"), 3u);  // the SDK's own
    // A second long name, 48 characters, gets its own line, so the manager remembers names rather
    // than one flag for all.
    manager->LogEvent("playerSeeRewardedVideoToswitchEnvironmentRoofTop");
    EXPECT_EQ(log.Count("has 48 characters"), 1u);
}
}  // namespace
}  // namespace adstest
