/*
 * Checks the simulated AdMob SDK by driving an engine frame by frame and comparing the events it
 * raises, their order and often their exact frame. The fixture owns the engine, the log and the
 * SDK object; its helpers load an ad to its answer and write the ad's events to the log as short
 * strings. Calls such as Show or Load take effect over later frames, so a test acts, runs frames,
 * then looks at the log, the overlay state and the statistics. The determinism test at the end
 * builds its own engine for each run, so that the seed is all that differs.
 */
#include "sdk/gma/MobileAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/FullScreenAd.h"

namespace {

using sdk::AdFormat;
using sdktest::EventLog;
using sdktest::RunUntil;

// Without jitter, times turn into exact frames: a load answers 1 s after it is asked for, and a
// banner's refreshes answer 11 s apart, 10 s of waiting and 1 s of loading.
sdk::AdNetworkProfile TestProfile() {
    sdk::AdNetworkProfile p = sdk::DefaultGmaProfile();
    p.initLatencySeconds = 0.5;
    p.loadLatencySeconds = 1.0;
    p.loadLatencyJitterSeconds = 0.0;
    p.showDurationSeconds = 5.0;
    p.refreshIntervalSeconds = 10.0;
    return p;
}

class GmaTest : public ::testing::Test {
protected:
    void SetUp() override { ads = std::make_unique<gma::MobileAds>(e, TestProfile()); }
    // The SDK object goes first, while the engine it was built on and the log its handlers write
    // to are still there.
    void TearDown() override { ads.reset(); }

    template <class T>
    struct Loaded {
        // An answered load has either an ad or an error; both are empty if no answer came.
        std::shared_ptr<T> ad;
        std::optional<gma::LoadAdError> error;
    };
    // Loads an ad and runs frames until the callback has answered.
    template <class T>
    Loaded<T> Load(const std::string& unit = "unit") {
        // The callback shares ownership of the result, so an answer that comes after this helper
        // has given up still has somewhere to go.
        auto result = std::make_shared<std::optional<Loaded<T>>>();
        T::Load(*ads, unit, gma::AdRequest{},
                [result](std::shared_ptr<T> ad, std::optional<gma::LoadAdError> error) {
                    *result = Loaded<T>{std::move(ad), std::move(error)};
                });
        // An ASSERT cannot be used here because the function returns a value. On a timeout the
        // caller gets an empty Loaded, so it checks the ad or error before using it.
        EXPECT_TRUE(RunUntil(e, [&] { return result->has_value(); }));
        return result->value_or(Loaded<T>{});
    }
    // Subscribes the log to a full-screen ad's events.
    void Watch(gma::FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened += [this] { log.Add("opened"); };
        ad.OnAdFullScreenContentClosed += [this] { log.Add("closed"); };
        ad.OnAdFullScreenContentFailed +=
            [this](const gma::AdError& error) { log.Add("failed:" + std::to_string(error.GetCode())); };
        // Value is in micros, millionths of the currency: "paid:8000USD" is 0.008 USD.
        ad.OnAdPaid +=
            [this](const gma::AdValue& v) { log.Add("paid:" + std::to_string(v.Value) + v.CurrencyCode); };
    }

    engine::Engine e;
    // Built from e, so it must stay declared after it.
    EventLog log{e};
    std::unique_ptr<gma::MobileAds> ads;
};

TEST_F(GmaTest, InterstitialShowsOnceWithFocusLossAndClosesItselfHeadless) {
    auto& focus = sdktest::AddFocusRecorder(e);
    auto loaded = Load<gma::InterstitialAd>();
    ASSERT_TRUE(loaded.ad);
    EXPECT_FALSE(loaded.error);
    gma::InterstitialAd& ad = *loaded.ad;
    Watch(ad);
    EXPECT_TRUE(ad.CanShowAd());
    EXPECT_EQ(ad.GetNetworkName(), "AdMob");

    ad.Show();
    // The ad is used up by the call itself, a frame before "opened" arrives.
    EXPECT_FALSE(ad.CanShowAd());
    e.Tick();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"opened", "paid:8000USD"}));
    auto overlay = ads->CurrentFullScreen();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->network, "AdMob");
    EXPECT_EQ(overlay->format, "Interstitial");
    EXPECT_FALSE(overlay->closeButton);  // not before its delay into the show
    // The tolerance of 0.02 s leaves room for the one frame, 1/60 s, that has passed.
    EXPECT_NEAR(overlay->countdownSeconds, 5.0, 0.02);
    e.Tick();  // the focus and pause changes queued by the show arrive in the next frame's step 1
    EXPECT_EQ(focus.changes, (std::vector<std::string>{"blur", "pause"}));
    e.RunFrames(sdktest::FramesFor(e, 2.0));
    EXPECT_TRUE(ads->CurrentFullScreen()->closeButton);

    // A second show of the same ad fails; it does not open again.
    ad.Show();
    // With the 2 s above this runs well past the 5 s show, so the first show has closed by itself.
    // The failed second show must not cut it short or close it twice.
    e.RunFrames(sdktest::FramesFor(e, 5.0) + 1);
    EXPECT_EQ(log.Count("opened"), 1);
    EXPECT_EQ(log.Count("failed:4"), 1);
    EXPECT_EQ(log.Count("closed"), 1);
    EXPECT_FALSE(ads->CurrentFullScreen());
    // The return undoes the loss in reverse: resume comes before focus.
    EXPECT_EQ(focus.changes, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(GmaTest, ADestroyedAdCannotBeShownAndRaisesNothing) {
    auto loaded = Load<gma::AppOpenAd>();
    ASSERT_TRUE(loaded.ad);
    Watch(*loaded.ad);
    // The handlers are already subscribed, so an event raised by the destroyed ad would show in
    // the log. Unlike a second show of a used ad, this Show does not even raise a failure.
    loaded.ad->Destroy();
    EXPECT_FALSE(loaded.ad->CanShowAd());
    loaded.ad->Show();
    e.RunFrames(sdktest::FramesFor(e, 6.0));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(ads->CurrentFullScreen());
}

TEST_F(GmaTest, RewardIsPaidOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool closeEarly;
        std::vector<std::string> expected;
    };
    // Both cases are paid, since the revenue belongs to the impression at the opening, while the
    // reward depends on the full 5 s. The reward comes before the closing.
    for (const Case& c : {Case{"watched", false, {"opened", "paid:15000USD", "reward", "closed"}},
                          Case{"closed early", true, {"opened", "paid:15000USD", "closed"}}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto loaded = Load<gma::RewardedAd>();
        ASSERT_TRUE(loaded.ad);
        Watch(*loaded.ad);
        loaded.ad->Show([this](const gma::Reward& r) {
            EXPECT_EQ(r.Amount, 1.0);
            log.Add("reward");
        });
        // 2 s into the 5 s show, so closing now still loses the reward. The 4 s further down bring
        // the uninterrupted case to 6 s, past its end.
        e.RunFrames(sdktest::FramesFor(e, 2.0));
        ASSERT_TRUE(ads->CurrentFullScreen());
        EXPECT_TRUE(ads->CurrentFullScreen()->closingForfeitsReward);
        if (c.closeEarly) {
            EXPECT_TRUE(ads->CloseFullScreenAd());
        }
        e.RunFrames(sdktest::FramesFor(e, 4.0));
        EXPECT_EQ(log.names(), c.expected);
        EXPECT_FALSE(ads->CurrentFullScreen());
    }
}

TEST_F(GmaTest, InTheWindowStyleAFinishedAdWaitsForThePersonToClose) {
    ads->SetAutoCloseFullScreen(false);
    auto loaded = Load<gma::RewardedAd>();
    ASSERT_TRUE(loaded.ad);
    Watch(*loaded.ad);
    loaded.ad->Show([this](const gma::Reward&) { log.Add("reward"); });
    // 8 s is 3 s past the end: the countdown stops at zero instead of going negative, and the
    // reward is raised at the end of the show rather than at the close.
    e.RunFrames(sdktest::FramesFor(e, 8.0));
    ASSERT_TRUE(ads->CurrentFullScreen());
    EXPECT_EQ(ads->CurrentFullScreen()->countdownSeconds, 0.0);
    EXPECT_FALSE(ads->CurrentFullScreen()->closingForfeitsReward);
    EXPECT_EQ(log.Count("reward"), 1);
    EXPECT_EQ(log.Count("closed"), 0);
    EXPECT_TRUE(ads->CloseFullScreenAd());
    e.Tick();
    EXPECT_EQ(log.Count("closed"), 1);
    // Nothing is showing any more, so a second close reports false.
    EXPECT_FALSE(ads->CloseFullScreenAd());
}

TEST_F(GmaTest, RewardedWithFillZeroAnswersEveryLoadWithNoFill) {
    sdk::AdNetworkProfile p = TestProfile();
    p.format(AdFormat::Rewarded).fillRate = 0.0;
    ads->SetProfile(p);
    for (int i = 0; i < 5; ++i) {
        auto loaded = Load<gma::RewardedAd>();
        EXPECT_FALSE(loaded.ad);
        ASSERT_TRUE(loaded.error);
        EXPECT_EQ(loaded.error->GetCode(), static_cast<int>(gma::ErrorCode::NoFill));
    }
    // Other formats still fill.
    EXPECT_TRUE(Load<gma::InterstitialAd>().ad);
    // Requests are counted whether or not they fill.
    EXPECT_EQ(ads->stats().loadRequests[sdk::Index(AdFormat::Rewarded)], 5);
}

TEST_F(GmaTest, InjectedLoadFaultsAndAnEmptyUnitAnswerWithErrors) {
    sdk::AdNetworkProfile p = TestProfile();
    p.format(AdFormat::Interstitial).loadErrors = 1;
    p.format(AdFormat::Interstitial).noFillStreak = 1;
    ads->SetProfile(p);
    // The faults are spent in a fixed order, one per load: first the network error, then the
    // no-fill, and the third load fills. The empty unit is tried last, when no injected fault is
    // left to hide its own error.
    EXPECT_EQ(Load<gma::InterstitialAd>().error->GetCode(), static_cast<int>(gma::ErrorCode::NetworkError));
    EXPECT_EQ(Load<gma::InterstitialAd>().error->GetCode(), static_cast<int>(gma::ErrorCode::NoFill));
    EXPECT_TRUE(Load<gma::InterstitialAd>().ad);
    EXPECT_EQ(Load<gma::InterstitialAd>("").error->GetCode(),
              static_cast<int>(gma::ErrorCode::InvalidRequest));
}

TEST_F(GmaTest, DisplayFailureRaisesFailedAndPaysNoReward) {
    auto& focus = sdktest::AddFocusRecorder(e);
    sdk::AdNetworkProfile p = TestProfile();
    p.format(AdFormat::Rewarded).displayFailures = 1;
    ads->SetProfile(p);
    auto loaded = Load<gma::RewardedAd>();
    ASSERT_TRUE(loaded.ad);
    Watch(*loaded.ad);
    loaded.ad->Show([this](const gma::Reward&) { log.Add("reward"); });
    e.RunFrames(sdktest::FramesFor(e, 7.0));
    // The load fills and the fault strikes at the show, so there is no opening, no payment and no
    // reward. The ad is used up all the same, and the game keeps its focus.
    EXPECT_EQ(log.names(), (std::vector<std::string>{"failed:0"}));
    EXPECT_FALSE(loaded.ad->CanShowAd());
    EXPECT_TRUE(focus.changes.empty());
    // The fault is counted down in the SDK's own copy of the profile; the local p still holds 1.
    EXPECT_EQ(ads->profile().format(AdFormat::Rewarded).displayFailures, 0);
}

TEST_F(GmaTest, AShowThatNeverReportsBackRaisesNothingAfterItOpened) {
    sdk::AdNetworkProfile p = TestProfile();
    p.format(AdFormat::Rewarded).neverReportsBack = 1;
    ads->SetProfile(p);
    // The silent case must come first: the profile holds one such fault and the first show takes
    // it, so the second show reports normally.
    for (bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "never reports back" : "reports back");
        log.Clear();
        auto loaded = Load<gma::RewardedAd>();
        ASSERT_TRUE(loaded.ad);
        Watch(*loaded.ad);
        loaded.ad->Show([this](const gma::Reward&) { log.Add("reward"); });
        e.RunFrames(sdktest::FramesFor(e, 7.0));
        // The overlay goes away even in the silent case; what is missing is the reward and the
        // closing.
        EXPECT_FALSE(ads->CurrentFullScreen().has_value());
        std::vector<std::string> expected{"opened", "paid:15000USD"};
        if (!silent) expected.insert(expected.end(), {"reward", "closed"});
        EXPECT_EQ(log.names(), expected);
    }
}

// As on a phone, the creative a load asked for shows its view, even one hidden while it loaded; a
// refresh keeps a hidden view hidden.
TEST_F(GmaTest, AFreshLoadShowsItsViewAndARefreshKeepsItHidden) {
    auto view = gma::BannerView::Create(*ads, "mrec", gma::AdSize::MediumRectangle, gma::AdPosition::Center);
    view->LoadAd(gma::AdRequest{});
    view->Hide();
    ASSERT_TRUE(RunUntil(e, [&] { return view->hasContent(); }));
    EXPECT_FALSE(view->hidden());
    EXPECT_EQ(ads->VisibleBanners().size(), 1u);
    view->Hide();
    // The refresh starts 10 s after the first answer and answers at 11 s, so 12 s hold exactly
    // one.
    e.RunFrames(sdktest::FramesFor(e, 12.0));
    EXPECT_EQ(ads->stats().refreshes[sdk::Index(AdFormat::MRec)], 1);
    EXPECT_TRUE(view->hidden());
    EXPECT_TRUE(ads->VisibleBanners().empty());
}

TEST_F(GmaTest, BannerRefreshRaisesLoadedAgainAtTheRefreshInterval) {
    auto view = gma::BannerView::Create(
        *ads, "banner",
        gma::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(gma::AdSize::FullWidth),
        gma::AdPosition::Bottom);
    view->OnBannerAdLoaded += [this] { log.Add("loaded"); };
    view->OnAdPaid += [this](const gma::AdValue&) { log.Add("paid"); };
    view->LoadAd(gma::AdRequest{});
    // Answers fall at 1, 12 and 23 s; the next would be at 34 s, outside these 30 s.
    e.RunFrames(sdktest::FramesFor(e, 30.0));
    // Loaded after 1 s, then each refresh starts 10 s after the last answer and takes 1 s.
    ASSERT_EQ(log.Count("loaded"), 3);
    EXPECT_EQ(log.Count("paid"), 3);  // one impression per creative on screen
    EXPECT_EQ(log.FrameOf("loaded", 0), sdktest::FramesFor(e, 1.0));
    EXPECT_EQ(log.FrameOf("loaded", 1), sdktest::FramesFor(e, 12.0));
    EXPECT_EQ(log.FrameOf("loaded", 2), sdktest::FramesFor(e, 23.0));
    // A refresh is not counted as a load request, so the single LoadAd call stays at 1.
    EXPECT_EQ(ads->stats().refreshes[sdk::Index(AdFormat::Banner)], 2);
    EXPECT_EQ(ads->stats().loadRequests[sdk::Index(AdFormat::Banner)], 1);

    // Hidden banners keep refreshing but pay only when shown again.
    view->Hide();
    // Brings the clock to 34.5 s, just past the refresh answered at 34 s. Its creative loads
    // behind the hidden view and is paid for in the frame after Show.
    e.RunFrames(sdktest::FramesFor(e, 4.5));
    EXPECT_EQ(log.Count("loaded"), 4);
    EXPECT_EQ(log.Count("paid"), 3);
    EXPECT_TRUE(ads->VisibleBanners().empty());
    view->Show();
    e.Tick();
    EXPECT_EQ(log.Count("paid"), 4);

    view->Destroy();
    // Refreshes at about 45 and 56 s would fall in this stretch if Destroy had not stopped them.
    e.RunFrames(sdktest::FramesFor(e, 30.0));
    EXPECT_EQ(log.Count("loaded"), 4);
    EXPECT_TRUE(ads->VisibleBanners().empty());
}

TEST_F(GmaTest, BannersAreLabelledRectanglesAtTheirPositions) {
    e.application().screenWidth = 1280;
    e.application().screenHeight = 720;
    e.application().screenDpi = 320;  // 2 px per dp
    auto banner = gma::BannerView::Create(
        *ads, "b-unit", gma::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(320),
        gma::AdPosition::Top);
    auto mrec =
        gma::BannerView::Create(*ads, "m-unit", gma::AdSize::MediumRectangle, gma::AdPosition::BottomRight);
    banner->LoadAd({});
    mrec->LoadAd({});
    EXPECT_TRUE(ads->VisibleBanners().empty());  // nothing before a creative loads
    e.RunFrames(sdktest::FramesFor(e, 1.0));
    auto shown = ads->VisibleBanners();
    ASSERT_EQ(shown.size(), 2u);
    // 320 dp wide, 50 dp high (adaptive height for 320 dp on a 360 dp high screen).
    EXPECT_FLOAT_EQ(shown[0].rect.width, 640);
    EXPECT_FLOAT_EQ(shown[0].rect.height, 100);
    // Centred across the width: (1280 - 640) / 2 = 320.
    EXPECT_FLOAT_EQ(shown[0].rect.x, 320);
    // y is measured from the bottom of the screen, so a banner 100 px high at the top starts at
    // 720 - 100 = 620, and one at the bottom has y = 0.
    EXPECT_FLOAT_EQ(shown[0].rect.y, 620);
    EXPECT_EQ(shown[0].label, "AdMob | Banner | b-unit");
    EXPECT_FLOAT_EQ(banner->GetHeightInPixels(), 100);
    // The medium rectangle is 300 x 250 dp, at 2 px per dp 600 x 500 px.
    EXPECT_EQ(shown[1].rect.x, 1280 - 600);
    EXPECT_EQ(shown[1].rect.y, 0);
    EXPECT_EQ(shown[1].rect.height, 500);
    EXPECT_EQ(shown[1].format, "MREC");

    mrec->SetPosition(gma::AdPosition::TopLeft);
    EXPECT_EQ(ads->VisibleBanners()[1].rect.y, 720 - 500);
    // A person taps the banner.
    banner->OnAdClicked += [this] { log.Add("clicked"); };
    EXPECT_TRUE(ads->ClickBanner(shown[0].overlayId));
    e.Tick();
    EXPECT_EQ(log.Count("clicked"), 1);
    mrec->Hide();
    EXPECT_EQ(ads->VisibleBanners().size(), 1u);
    // The id comes from the list taken before the view was hidden; a hidden banner takes no
    // clicks.
    EXPECT_FALSE(ads->ClickBanner(shown[1].overlayId));
}

TEST_F(GmaTest, CollapsibleRequestLoadsCollapsibleUntilCollapsedOrRefreshed) {
    struct Case {
        const char* name;
        bool answeredPlain;
    };
    for (const Case& c : {Case{"collapsible", false}, Case{"answered plain", true}}) {
        SCOPED_TRACE(c.name);
        sdk::AdNetworkProfile p = TestProfile();
        p.collapsibleAnsweredPlain = c.answeredPlain;
        ads->SetProfile(p);
        log.Clear();
        auto view = gma::BannerView::Create(*ads, "banner", gma::AdSize::Banner, gma::AdPosition::Top);
        // Captures a plain pointer: a shared one, stored in the view's own handler, would keep the
        // view alive through itself.
        view->OnBannerAdLoaded +=
            [this, v = view.get()] { log.Add(v->IsCollapsible() ? "collapsible" : "plain"); };
        view->OnAdFullScreenContentClosed += [this] { log.Add("closed"); };
        gma::AdRequest request;
        request.Extras["collapsible"] = "top";
        view->LoadAd(request);
        e.RunFrames(sdktest::FramesFor(e, 1.0));
        ASSERT_EQ(log.names(), (std::vector<std::string>{c.answeredPlain ? "plain" : "collapsible"}));
        // The extra reaches the SDK in both cases; the profile flag changes the answer, not the
        // request.
        EXPECT_EQ(ads->stats().lastRequests[sdk::Index(AdFormat::Banner)]->Extras.at("collapsible"), "top");
        int id = ads->VisibleBanners().at(0).overlayId;
        // Collapsing works on a banner that loaded collapsible and reports false on a plain one,
        // which then raises no "closed" either.
        EXPECT_EQ(ads->CollapseBanner(id), !c.answeredPlain);
        e.Tick();
        EXPECT_EQ(log.Count("closed"), c.answeredPlain ? 0 : 1);
        EXPECT_FALSE(view->IsCollapsible());
        // 11 s after the first answer, 10 s of interval and 1 s of loading, so the refresh has
        // just come in.
        e.RunFrames(sdktest::FramesFor(e, 11.0));
        EXPECT_EQ(log.names().back(), "plain");  // the refresh is a plain banner
        // The next case takes the first visible banner as its own, so this one must be gone.
        view->Destroy();
    }
}

TEST_F(GmaTest, InitializeCompletesOnceForEveryCallerUnlessTheFaultHoldsIt) {
    ads->Initialize([this](const gma::InitializationStatus& s) {
        EXPECT_EQ(s.getAdapterStatusMap().begin()->second.InitializationState,
                  gma::AdapterStatus::State::Ready);
        log.Add("init1");
    });
    // This call comes while the first is still under way: it waits for the same completion and is
    // answered after the first caller.
    ads->Initialize([this](const gma::InitializationStatus&) { log.Add("init2"); });
    EXPECT_FALSE(ads->initialized());
    e.RunFrames(sdktest::FramesFor(e, 0.5));
    EXPECT_TRUE(ads->initialized());
    EXPECT_EQ(log.names(), (std::vector<std::string>{"init1", "init2"}));
    ads->Initialize([this](const gma::InitializationStatus&) { log.Add("init3"); });
    // Once initialized, a caller is answered within a frame instead of waiting another 0.5 s.
    e.Tick();
    EXPECT_EQ(log.Count("init3"), 1);

    sdk::AdNetworkProfile p = TestProfile();
    p.initNeverCompletes = true;
    gma::MobileAds stuck(e, p);
    stuck.Initialize([this](const gma::InitializationStatus&) { log.Add("stuck"); });
    // 60 s against a normal latency of 0.5 s, so a merely slow start would show.
    e.RunFrames(sdktest::FramesFor(e, 60.0));
    EXPECT_FALSE(stuck.initialized());
    EXPECT_EQ(log.Count("stuck"), 0);
}

TEST_F(GmaTest, ConfigurationIsKeptAndPaidValuesAreMicrosInTheProfileCurrency) {
    gma::RequestConfiguration config;
    config.tagForUnderAgeOfConsent = gma::TagForUnderAgeOfConsent::False;
    config.tagForChildDirectedTreatment = gma::TagForChildDirectedTreatment::False;
    ads->SetRequestConfiguration(config);
    ads->SetiOSAppPauseOnBackground(true);
    EXPECT_EQ(ads->GetRequestConfiguration().tagForUnderAgeOfConsent, gma::TagForUnderAgeOfConsent::False);
    EXPECT_TRUE(ads->iOSAppPauseOnBackground());

    sdk::AdNetworkProfile p = TestProfile();
    p.currencyCode = "EUR";
    p.format(AdFormat::AppOpen).revenue = 0.0123456;
    ads->SetProfile(p);
    auto loaded = Load<gma::AppOpenAd>();
    ASSERT_TRUE(loaded.ad);
    Watch(*loaded.ad);
    loaded.ad->Show();
    e.Tick();
    // 0.0123456 is 12345.6 micros, which is rounded to 12346 and not cut to 12345.
    EXPECT_EQ(log.Count("paid:12346EUR"), 1);
}

// Same seed, same events in the same frames; another seed, another run.
std::vector<std::pair<std::string, long long>> RunScenario(std::uint64_t seed) {
    engine::EngineOptions options;
    options.seed = seed;
    engine::Engine e(options);
    EventLog log(e);
    sdk::AdNetworkProfile p = TestProfile();
    // Jitter and half fill rates bring chance into both the timing and the outcome of the loads,
    // so the seed has something to decide.
    p.loadLatencyJitterSeconds = 2.0;
    p.format(AdFormat::Interstitial).fillRate = 0.5;
    p.format(AdFormat::Banner).fillRate = 0.5;
    gma::MobileAds ads(e, p);
    auto view = gma::BannerView::Create(ads, "b", gma::AdSize::Banner, gma::AdPosition::Top);
    view->OnBannerAdLoaded += [&] { log.Add("banner"); };
    view->OnBannerAdLoadFailed += [&](const gma::LoadAdError&) { log.Add("banner-failed"); };
    view->LoadAd({});
    for (int i = 0; i < 12; ++i) {
        gma::InterstitialAd::Load(ads, "i", {}, [&](std::shared_ptr<gma::InterstitialAd> ad, auto) {
            log.Add(ad ? "inter" : "inter-failed");
        });
        // A load is started every third of a second but takes about a second or longer, so several
        // are under way at once and their answers can mix.
        e.RunFrames(20);
    }
    e.RunFrames(sdktest::FramesFor(e, 60.0));
    std::vector<std::pair<std::string, long long>> out;
    // Name and frame are copied out because the log ends with this function. The thread is left
    // out, as thread ids need not match between runs.
    for (const auto& entry : log.entries()) out.emplace_back(entry.name, entry.frame);
    return out;
}

TEST(GmaDeterminism, SameSeedSameEventsInTheSameFrames) {
    auto first = RunScenario(11);
    // The interstitials give 12 answers at most, so more than 15 events means that banner
    // refreshes are part of the comparison too.
    EXPECT_GT(first.size(), 15u);
    EXPECT_EQ(first, RunScenario(11));
    // Guards against a run that ignores its seed, which would pass the check above just as well.
    EXPECT_NE(first, RunScenario(12));
}

}  // namespace
