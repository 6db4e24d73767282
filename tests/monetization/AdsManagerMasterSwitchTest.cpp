// The master switch ShowAllAds: with it off no banner, MREC or app-open ad is shown from any entry
// (including the automatic show of a freshly loaded app-open ad in both adapters) and the plain
// interstitial entry does nothing; a remote record that turns it off hides what is up at once.
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

class MasterSwitchTest : public AdsPackageTest {
public:
    using AdsPackageTest::admob;
    using AdsPackageTest::e;
    using AdsPackageTest::manager;
    using AdsPackageTest::max;
    using AdsPackageTest::StartPackage;

    int FullScreenShows(Format f) {
        return maxSdk().stats().shows[Index(f)] + gmaSdk().stats().shows[Index(f)];
    }
    bool AnyView(Format f) {
        for (const auto& b : gmaSdk().VisibleBanners())
            if (b.format == sdk::FormatDisplayName(f)) return true;
        return MaxViewVisible(f == Format::Banner ? kMaxBanner : kMaxMrec);
    }
};

struct SwitchCase {
    const char* name;
    std::function<void(MasterSwitchTest&)> before;  // scene values, before the package starts
    std::function<void(MasterSwitchTest&)> act;     // once the package runs
    std::function<bool(MasterSwitchTest&)> shown;
};

const SwitchCase kCases[] = {
    {"ShowAdaptiveBanner", nullptr, [](MasterSwitchTest& t) { t.manager->ShowAdaptiveBanner(); },
     [](MasterSwitchTest& t) { return t.AnyView(Format::Banner); }},
    {"ShowAdaptiveBannerHalf", [](MasterSwitchTest& t) { t.manager->BannerCLOSE = true; },
     [](MasterSwitchTest& t) { t.manager->ShowAdaptiveBannerHalf(); },
     [](MasterSwitchTest& t) { return t.AnyView(Format::Banner); }},
    {"ShowRectBanner", nullptr, [](MasterSwitchTest& t) { t.manager->ShowRectBanner(); },
     [](MasterSwitchTest& t) { return t.AnyView(Format::MRec); }},
    {"ShowRectBannerControlled", [](MasterSwitchTest& t) { t.manager->RectBannerCLOSE = true; },
     [](MasterSwitchTest& t) { t.manager->ShowRectBannerControlled(); },
     [](MasterSwitchTest& t) { return t.AnyView(Format::MRec); }},
    {"ShowAppOpenAd", nullptr, [](MasterSwitchTest& t) { t.manager->ShowAppOpenAd(); },
     [](MasterSwitchTest& t) { return t.FullScreenShows(Format::AppOpen) > 0; }},
    {"AdmobAutoShow", [](MasterSwitchTest& t) { t.admob->ShowAppOpenOnLoad = true; }, nullptr,
     [](MasterSwitchTest& t) { return t.FullScreenShows(Format::AppOpen) > 0; }},
    {"MaxAutoShow",
     [](MasterSwitchTest& t) {
         t.manager->UseAdmobAppopen = false;
         t.max->ShowAppOpenOnLoad = true;
     },
     nullptr, [](MasterSwitchTest& t) { return t.FullScreenShows(Format::AppOpen) > 0; }},
    {"ShowAdmobInterstitial", nullptr, [](MasterSwitchTest& t) { t.manager->ShowAdmobInterstitial(); },
     [](MasterSwitchTest& t) { return t.FullScreenShows(Format::Interstitial) > 0; }},
};

class MasterSwitchEntryTest : public MasterSwitchTest,
                              public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// Each entry shows its ad with the switch on (so the case reaches the show) and nothing with it off.
TEST_P(MasterSwitchEntryTest, NothingIsShownWithTheSwitchOff) {
    const SwitchCase& c = kCases[std::get<0>(GetParam())];
    bool on = std::get<1>(GetParam());
    manager->ShowAllAds = on;
    if (c.before) c.before(*this);
    StartPackage();
    if (c.act) c.act(*this);
    RunRealSeconds(3.0);
    EXPECT_EQ(c.shown(*this), on) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Entries, MasterSwitchEntryTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kCases))),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(kCases[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "_On" : "_Off");
                         });

TEST_F(MasterSwitchTest, NoAppOpenAdFollowsTheConsentFormOfAFirstRun) {
    // The scene asks for the automatic show; no consent is stored yet and the user is in the EEA, so
    // the form comes first and switches the automatic show off.
    admob->ShowAppOpenOnLoad = true;
    sdk::ConsentProfile p = FastProfile().consent;
    p.inEea = true;
    p.userAnswerDelaySeconds = 1.0;
    ump().SetProfile(p);
    ASSERT_FALSE(consent->hasUserConsent());
    StartPackage();
    ASSERT_TRUE(ump().stats().formsShown == 1);
    EXPECT_FALSE(admob->ShowAppOpenOnLoad);
    RunRealSeconds(5.0);
    EXPECT_EQ(FullScreenShows(Format::AppOpen), 0);
}

TEST_F(MasterSwitchTest, ARecordThatTurnsTheSwitchOffHidesBannersAndMrecsAtOnce) {
    StartPackage();
    manager->ShowAdaptiveBanner();
    manager->ShowRectBanner();
    e.Tick();
    ASSERT_TRUE(AnyView(Format::Banner));
    ASSERT_TRUE(AnyView(Format::MRec));

    coinlume::AdsRemoteSettings record;
    record.ShowAllAds = false;
    manager->ApplyRemote(record);
    EXPECT_FALSE(AnyView(Format::Banner));
    EXPECT_FALSE(AnyView(Format::MRec));
    EXPECT_FALSE(manager->BannerStatus());
    EXPECT_FALSE(manager->MrecStatus());
    RunRealSeconds(12.0);  // the views refresh: their loaded events find nobody wanting them
    EXPECT_FALSE(AnyView(Format::Banner));
    EXPECT_FALSE(AnyView(Format::MRec));

    // A record that keeps the switch on leaves the banners alone.
    record.ShowAllAds = true;
    manager->ApplyRemote(record);
    manager->ShowAdaptiveBanner();
    e.Tick();
    manager->ApplyRemote(record);
    EXPECT_TRUE(AnyView(Format::Banner));
}

}  // namespace
}  // namespace adstest
