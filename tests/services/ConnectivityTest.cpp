// The connectivity watch on the real package: the checker's period, the no-internet popup with its
// pause and banners in each mode, the time-scale holds it shares with the consent form, a network
// that flaps, and the retry button's branches.
#include "engine/present/AudioListener.h"
#include "monetization/AdsPackageFixture.h"
#include "services/InternetPanelManager.h"
#include "services/NoInternetPanel.h"
#include "services/TimeScaleHolds.h"
#include "services/WifiSettings.h"

namespace adstest {
namespace {

using coinlume::InternetPanelManager;
using coinlume::NoInternetPanel;
using coinlume::TimeScaleHolds;
using Mode = InternetPanelManager::PopupStatus;
using engine::NetworkReachability;

// Gives each test two scenes, a popup prefab built in code and a manager wired to its panel
// component, so a test only has to pick the mode and switch the network.
class ConnectivityTest : public AdsPackageTest {
protected:
    ConnectivityTest() {
        e.RegisterScene(0, "Splash", nullptr);
        e.RegisterScene(1, "MainMenu", nullptr);
        // The factory adds a NoInternetPanel, the component that Popups() counts and that the
        // retry test presses.
        e.RegisterPrefab("Prefabs/InternetPanel",
                         [](engine::Engine& engine, engine::Transform* parent) -> engine::GameObject& {
                             engine::GameObject& o = engine.CreateObject("InternetPanel", parent);
                             o.AddComponent<NoInternetPanel>();
                             return o;
                         });
        // Tests begin online. One that wants to be offline from the start has to switch before it
        // calls Initialize().
        SetOnline(true);
        panels = &object->AddComponent<InternetPanelManager>();
        manager->InternetPanel = panels;
        manager->ShowInternetPopup = true;
    }
    void SetOnline(bool online) {
        e.application().OverrideReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : NetworkReachability::NotReachable);
    }
    // A count rather than a yes or no, so that a second popup stacked on the first would show up
    // as 2.
    size_t Popups() { return e.FindObjectsOfType<NoInternetPanel>().size(); }
    // Either ad network may have served the banner, so it is hidden only when neither shows one.
    bool BannerShowing() { return GmaBannerVisible() || MaxViewVisible(kMaxBanner); }

    InternetPanelManager* panels = nullptr;
};

TEST_F(ConnectivityTest, ThePopupFollowsTheNetworkPausingTheGameAndHidingTheBanners) {
    panels->Visibility = Mode::OnUpdateLoop;
    SetOnline(false);
    manager->Initialize();
    // Offline from the start: the first test comes about three seconds after the checker starts.
    ASSERT_TRUE(RunUntil([&] { return Popups() > 0; }, 4.0));
    // Unscaled time is used because the popup freezes the scaled clock. The tolerance of 2.5/60 is
    // about 0.042 s, two and a half frames at 60 per second.
    EXPECT_NEAR(e.unscaledTime(), 3.0, 2.5 / 60.0);
    EXPECT_EQ(e.timeScale(), 0.f);
    EXPECT_TRUE(engine::AudioListener::pause());
    SetOnline(true);
    // The checker tests every 2 s, so 2.1 s leaves room for one test. The time scale is 0 here, so
    // the popup can only go if that test does not wait on scaled time.
    ASSERT_TRUE(RunUntil([&] { return Popups() == 0; }, 2.1));
    EXPECT_EQ(e.timeScale(), 1.f);
    EXPECT_FALSE(engine::AudioListener::pause());

    // Lost while a banner shows: the banner goes with the popup's arrival and comes back after it.
    ASSERT_TRUE(RunUntil([&] { return admob->isInitialized && max->isInitialized; }));
    // The banner is asked for only after both SDKs have reported in, so the wait below does not
    // include their start.
    manager->ShowAdaptiveBanner();
    ASSERT_TRUE(RunUntil([&] { return BannerShowing(); }, 5.0));
    SetOnline(false);
    ASSERT_TRUE(RunUntil([&] { return Popups() > 0; }, 2.1));
    EXPECT_FALSE(BannerShowing());
    EXPECT_EQ(e.timeScale(), 0.f);
    // Six seconds cover about three more checks, each of which finds the network still down and
    // must not add a second popup.
    RunRealSeconds(6.0);
    EXPECT_EQ(Popups(), 1u);
    e.LoadScene(1);  // in this mode a scene change neither adds nor removes one
    e.RunFrames(2);
    EXPECT_EQ(Popups(), 1u);
    SetOnline(true);
    ASSERT_TRUE(RunUntil([&] { return Popups() == 0; }, 2.1));
    EXPECT_EQ(e.timeScale(), 1.f);
    EXPECT_TRUE(RunUntil([&] { return BannerShowing(); }, 3.0));
    // One line for the offline start and one for the later drop. The repeated checks during the
    // six seconds offline must not write more.
    EXPECT_EQ(log.Count("Internet: connection lost"), 2u);
}

TEST_F(ConnectivityTest, ANetworkThatFlapsEveryFrameMovesThePopupAtMostOncePerCheckPeriod) {
    panels->Visibility = Mode::OnUpdateLoop;
    manager->Initialize();
    size_t most = 0;
    // The end is set on the unscaled clock, since scaled time stands still whenever the popup is
    // up and the loop would then run on.
    double until = e.unscaledTime() + 20.0;
    // The state alternates on every frame, so what a check finds depends only on the frame it
    // falls on.
    for (bool online = false; e.unscaledTime() < until; online = !online) {
        SetOnline(online);
        e.Tick();
        most = std::max(most, Popups());
    }
    EXPECT_EQ(most, 1u);
    // Arrivals and removals are added up as moves. The lower bound of 2 shows that the popup did
    // move, so the upper bound is not met by a checker that does nothing; 20 s at one test per 2 s
    // allows 10.
    size_t changes = log.Count("No-internet popup shown") + log.Count("No-internet popup removed");
    EXPECT_GE(changes, 2u);
    EXPECT_LE(changes, 10u);  // 20 s, one test every 2 s
}

TEST_F(ConnectivityTest, OnSceneChangeEveryLoadFindsTheOnePopupAndTakesItAwayOnceOnline) {
    panels->Visibility = Mode::OnSceneChange;
    manager->Initialize();
    SetOnline(false);
    e.RunFrames(10);
    EXPECT_EQ(Popups(), 0u);  // nothing until a scene changes
    engine::Handle<NoInternetPanel> first;
    int loads = 0;
    for (int scene : {1, 0, 1}) {
        e.LoadScene(scene);
        e.RunFrames(2);
        ASSERT_EQ(Popups(), 1u) << "after loading " << scene;
        // The handle is taken on the first pass only, where the comparison below holds trivially.
        // The second and third loads are the ones that prove it is still the same object and not a
        // new popup in its place.
        if (loads++ == 0) first = e.FindObjectOfType<NoInternetPanel>();
        EXPECT_TRUE(first == e.FindObjectOfType<NoInternetPanel>()) << "the popup survives the load";
    }
    SetOnline(true);
    e.LoadScene(0);
    e.RunFrames(2);
    EXPECT_EQ(Popups(), 0u);
    EXPECT_EQ(e.timeScale(), 1.f);
}

TEST_F(ConnectivityTest, WithThePopupSwitchedOffTheCheckerStillReportsButNothingShows) {
    panels->Visibility = Mode::OnUpdateLoop;
    manager->ShowInternetPopup = false;
    SetOnline(false);
    manager->Initialize();
    // Eight seconds cover the first check at about three seconds and two more after it.
    RunRealSeconds(8.0);
    EXPECT_TRUE(log.Contains("Internet: connection lost"));
    EXPECT_EQ(Popups(), 0u);
    EXPECT_EQ(e.timeScale(), 1.f);
}

TEST_F(ConnectivityTest, AShowRightAfterARemovalWaitsForTheOldPopupToGo) {
    manager->ShowInternetPanel(true);
    e.Tick();
    ASSERT_EQ(Popups(), 1u);
    manager->ShowInternetPanel(false);
    // This call comes while the old popup is still due to go. It must be neither dropped as a
    // duplicate nor carried out at once: if the old popup's resume came after the new one's pause,
    // the game would run behind a visible popup.
    manager->ShowInternetPanel(true);
    e.Tick();  // the old popup goes and resumes the game
    e.Tick();  // the new one comes and pauses it again
    EXPECT_EQ(Popups(), 1u);
    EXPECT_EQ(e.timeScale(), 0.f);
    EXPECT_TRUE(engine::AudioListener::pause());
}

// Popup and consent form stop time together; the one that leaves last sets the scale.
struct HoldCase {
    const char* name;
    bool popupFirst;       // the popup is up before the form shows
    bool popupLeavesLast;  // else the form is answered last
};

class TimeScaleHoldTest : public ConnectivityTest, public ::testing::WithParamInterface<HoldCase> {};

// Each case brings up both holders in one of two orders, lets one go and expects a scale of 0,
// then lets the other go and expects 1.
TEST_P(TimeScaleHoldTest, TimeRunsAgainOnlyWhenNeitherHoldsIt) {
    const HoldCase& c = GetParam();
    sdk::ConsentProfile eea = FastProfile().consent;
    eea.inEea = true;
    eea.userAnswerDelaySeconds = -1.0;  // the test answers
    ump().SetProfile(eea);
    // The network is online here, and under OnUpdateLoop the checker would take the popup away.
    // OnDemand leaves it to the calls in this test.
    panels->Visibility = Mode::OnDemand;
    auto formUp = [&] { return ump().formShowing().has_value(); };
    if (c.popupFirst) manager->ShowInternetPanel(true);
    manager->Initialize();
    // When the popup came first the scale is already 0, so the form has to appear without any
    // scaled time passing.
    ASSERT_TRUE(RunUntil(formUp, 5.0));
    e.RunFrames(3);
    if (!c.popupFirst) manager->ShowInternetPanel(true);
    e.RunFrames(3);
    ASSERT_EQ(Popups(), 1u);
    EXPECT_EQ(e.timeScale(), 0.f);

    auto popupGoes = [&] {
        manager->ShowInternetPanel(false);
        e.RunFrames(2);
    };
    // ASSERT_* returns from this lambda alone, so the expectations after the call still run when
    // one fails in here.
    auto formGoes = [&] {
        ASSERT_TRUE(ump().AnswerForm(true));
        ASSERT_TRUE(RunUntil([&] { return log.Contains("Consent Obtained Successfully"); }, 2.0));
        e.RunFrames(2);
    };
    if (c.popupLeavesLast)
        formGoes();
    else
        popupGoes();
    EXPECT_EQ(e.timeScale(), 0.f);  // the other still holds time
    if (c.popupLeavesLast)
        popupGoes();
    else
        formGoes();
    // The scale was 1 before the first hold, so the end value is the same whichever of the two
    // leaves last.
    EXPECT_EQ(e.timeScale(), 1.f);
    EXPECT_FALSE(TimeScaleHolds::Of(e).anyHeld());
    // The fallback never ran under a frozen screen: consent came from the form.
    EXPECT_FALSE(log.Contains("Consent Skipped"));
}

INSTANTIATE_TEST_SUITE_P(Orders, TimeScaleHoldTest,
                         ::testing::Values(HoldCase{"PopupThenFormPopupLeavesFirst", true, false},
                                           HoldCase{"PopupThenFormFormLeavesFirst", true, true},
                                           HoldCase{"FormThenPopupPopupLeavesFirst", false, false},
                                           HoldCase{"FormThenPopupFormLeavesFirst", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeScaleHolds, TheFormGivesBackTheScaleFoundByTheFirstHoldThePopupGivesOne) {
    engine::Engine e;
    TimeScaleHolds& holds = TimeScaleHolds::Of(e);
    using O = TimeScaleHolds::Owner;
    e.SetTimeScale(0.3f);  // a slow-motion jump
    holds.Hold(O::InternetPopup);
    // The first hold remembered 0.3. This one finds the scale at 0 and must not remember that, or
    // the last release would leave the game frozen.
    holds.Hold(O::ConsentForm);
    // Release() returns the scale in force afterwards. The form still holds time, so the 1 passed
    // here has no effect yet.
    EXPECT_EQ(holds.Release(O::InternetPopup, 1.f), 0.f);
    EXPECT_FLOAT_EQ(holds.Release(O::ConsentForm), 0.3f);
    EXPECT_FLOAT_EQ(e.timeScale(), 0.3f);

    // The scale is 0.3 again when this round starts, but now the popup leaves last, and the 1 it
    // passes wins over the remembered 0.3.
    holds.Hold(O::ConsentForm);
    holds.Hold(O::InternetPopup);
    EXPECT_EQ(holds.Release(O::ConsentForm), 0.f);
    EXPECT_EQ(holds.Release(O::InternetPopup, 1.f), 1.f);
    EXPECT_EQ(holds.Release(O::InternetPopup, 1.f), 1.f);  // no hold left: nothing changes
    EXPECT_EQ(e.timeScale(), 1.f);
}

// After the name come three inputs (online, language, pickerWorks) and then the three results
// expected from them.
struct RetryCase {
    const char* name;
    bool online;
    const char* language;
    bool pickerWorks;
    bool popupGone;
    bool toast;
    int pickerOpens;
};

class RetryTest : public ConnectivityTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, RetryRemovesThePopupOrTellsThePlayer) {
    const RetryCase& c = GetParam();
    e.application().systemLanguage = c.language;
    coinlume::WifiSettings::Of(e).available = c.pickerWorks;
    manager->ShowInternetPanel(true);
    e.Tick();
    ASSERT_EQ(Popups(), 1u);
    // The popup is put up by hand while online. The network state that matters is the one at the
    // moment of the press, so it is set just before.
    SetOnline(c.online);
    e.FindObjectOfType<NoInternetPanel>()->Panel_RetryBtn();
    // Removal takes effect on the next frame, so the popup can be counted only after this tick.
    e.Tick();
    EXPECT_EQ(Popups() == 0, c.popupGone);
    EXPECT_EQ(Toasts(),
              c.toast ? std::vector<std::string>{"No Internet Connection!"} : std::vector<std::string>{});
    EXPECT_EQ(coinlume::WifiSettings::Of(e).opens, c.pickerOpens);
    // An error is expected exactly where the picker is set not to work, so the other branches must
    // stay free of errors.
    EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, !c.pickerWorks);
}

// Online, the popup goes and nothing else happens. Offline, it stays: English gets the toast and
// no picker, German gets the picker and no toast. In OfflineGermanNoPicker the picker is tried and
// fails, which leaves opens at 0, writes an error and falls back to the toast.
INSTANTIATE_TEST_SUITE_P(
    Branches, RetryTest,
    ::testing::Values(RetryCase{"Online", true, "English", true, true, false, 0},
                      RetryCase{"OfflineEnglish", false, "English", true, false, true, 0},
                      RetryCase{"OfflineGerman", false, "German", true, false, false, 1},
                      RetryCase{"OfflineGermanNoPicker", false, "German", false, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adstest
