// The splash flow: the policy panel on the first start and the order of the accept steps, the later
// starts, a package start or loader that throws, the two loaders, and the event-system guard.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Text.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManagerHooks.h"
#include "monetization/MonetizationDebugger.h"
#include "services/DemoLoading.h"
#include "services/EventSystemEnabler.h"
#include "services/FirebaseRemote.h"
#include "services/SplashLoadingDummy.h"
#include "services/SplashManager.h"
#include "services/SplashPolicyPanel.h"

namespace {

using coinlume::AdConstants;

// An ads manager that notes what was asked of it and what was stored at the time.
class RecordingAds : public coinlume::AdsManagerHooks {
public:
    // Registers itself as the current ads manager for as long as it lives; the destructor clears
    // the pointer so that no later test reaches a dead object. The calls vector must outlive it.
    explicit RecordingAds(std::vector<std::string>& calls) : calls_(calls) { SetCurrent(this); }
    ~RecordingAds() override { SetCurrent(nullptr); }
    void Initialize() override {
        // Notes the call before throwing, so a failed start still shows in the list, and the
        // suffix tells whether the acceptance was already stored at that moment.
        calls_.push_back(AdConstants::PolicyAccepted() ? "Initialize (stored)" : "Initialize");
        if (throwOnInitialize) throw std::runtime_error("SDK bridge missing");
    }
    void VisitPrivacyPolicy() override { calls_.push_back("VisitPrivacyPolicy"); }
    void ShowAppOpenAd() override { calls_.push_back("ShowAppOpenAd"); }
    void SetAppOpenAutoShow(bool) override {}
    void HideAllBanners() override {}
    void ResumeAllBanners() override {}
    void SetInternetCallback(std::function<void(bool)>) override {}
    coinlume::AdmobConsentController* consentController() const override { return nullptr; }

    bool throwOnInitialize = false;

private:
    std::vector<std::string>& calls_;
};

// Stands in for a loading screen: it records the call but never changes the scene. AddComponent
// creates it without arguments, so calls must be set before OnPolicyAccepted runs.
class RecordingLoader : public coinlume::SplashCallback {
public:
    void OnPolicyAccepted() override {
        calls->push_back(AdConstants::PolicyAccepted() ? "Loading (stored)" : "Loading");
        if (throws) throw std::runtime_error("no loading bar");
    }
    std::vector<std::string>* calls = nullptr;
    bool throws = false;
};

class SplashTest : public ::testing::Test {
protected:
    SplashTest() : ads(calls) {
        // Remote values are static and would carry over from one test to the next, hence a reset
        // here and in the destructor.
        coinlume::FirebaseRemote::Reset();
        e.RegisterScene(0, "Splash", nullptr);
        e.RegisterScene(1, "MainMenu", nullptr);
        e.RegisterScene(2, "Level1", nullptr);
        // Every test begins in scene 0, so a build index other than 0 later on means that a loader
        // or the fallback has moved on.
        e.LoadSceneImmediate(0);
        e.RegisterPrefab(
            "Prefabs/PolicyPanel (Landscape)",
            [](engine::Engine& engine, engine::Transform* parent) -> engine::GameObject& {
                // The child names matter: Press looks the buttons up as "Accept" and "Policy". The
                // panel's references are filled in before the root is handed back.
                engine::GameObject& root = engine.CreateObject("PolicyPanel", parent);
                auto& canvas = root.AddComponent<engine::Canvas>();
                auto& accept =
                    engine.CreateObject("Accept", &root.transform()).AddComponent<engine::Button>();
                auto& policy =
                    engine.CreateObject("Policy", &root.transform()).AddComponent<engine::Button>();
                auto& panel = root.AddComponent<coinlume::SplashPolicyPanel>();
                panel.m_AcceptBtn = &accept;
                panel.m_PolicyBtn = &policy;
                panel.m_Canvas = &canvas;
                return root;
            });
    }
    ~SplashTest() override { coinlume::FirebaseRemote::Reset(); }

    // The splash object, made inactive so the scene values are set before it starts.
    coinlume::SplashManager& MakeSplash(bool loaderThrows = false) {
        engine::GameObject& o = e.CreateObject("Splash");
        loader = &o.AddComponent<RecordingLoader>();
        loader->calls = &calls;
        loader->throws = loaderThrows;
        // Tests may still change fields on the returned reference, such as resourcePath, as long
        // as they do it before the first tick.
        auto& splash = o.AddComponent<coinlume::SplashManager>();
        splash.Callback = loader;
        return splash;
    }
    void Press(const char* button) {
        engine::GameObject* o = e.Find(button);
        // Leaves Press before the null pointer is used when the panel was not made; the calling
        // test goes on.
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<engine::Button>()->Press();
    }

    engine::Engine e;
    engine::LogCapture log;
    // Declared before ads, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    std::vector<std::string> calls;
    RecordingAds ads;
    // Not owned: the component belongs to the splash object in the engine.
    RecordingLoader* loader = nullptr;
};

TEST_F(SplashTest, FirstStartWaitsForAcceptThenStartsThePackageAndTheLoadingBeforeStoringIt) {
    coinlume::SplashManager& splash = MakeSplash();
    // Half a second without a tap. The list checked below holds only the policy visit, so waiting
    // alone started nothing.
    e.RunFrames(30);
    ASSERT_TRUE(splash.PolicyPanel);
    EXPECT_NE(e.Find("MonetizationDebugger"), nullptr);
    EXPECT_NE(e.FindObjectOfType<coinlume::MonetizationDebugger>(), nullptr);

    Press("Policy");  // reading the policy does not accept it
    e.RunFrames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"VisitPrivacyPolicy"});
    EXPECT_FALSE(AdConstants::PolicyAccepted());

    Press("Accept");
    Press("Accept");  // a second tap before the panel has gone
    // Both entries lack "(stored)", which proves that the acceptance is written only after the
    // package start and the loading. Each appears once despite the two taps.
    EXPECT_EQ(calls, (std::vector<std::string>{"VisitPrivacyPolicy", "Initialize", "Loading"}));
    EXPECT_TRUE(AdConstants::PolicyAccepted());
    EXPECT_FALSE(splash.PolicyPanel->m_Canvas->enabled());
}

TEST_F(SplashTest, AFirstStartWhosePolicyPanelCannotBeMadeStillCreatesTheDebugger) {
    coinlume::SplashManager& splash = MakeSplash();
    splash.resourcePath = "Prefabs/Missing";
    e.RunFrames(2);
    EXPECT_FALSE(splash.PolicyPanel);
    EXPECT_TRUE(log.Contains("SplashManager: no policy panel at \"Prefabs/Missing\""));
    EXPECT_NE(e.FindObjectOfType<coinlume::MonetizationDebugger>(), nullptr);
    EXPECT_TRUE(calls.empty());  // nothing starts without the acceptance
}

TEST_F(SplashTest, ALaterStartSkipsThePanelAndStartsAtOnce) {
    AdConstants::AcceptPolicy();
    MakeSplash();
    e.Tick();
    // The flag was stored before the first tick, so the same two steps run in the same order
    // without a tap, now with the suffix.
    EXPECT_EQ(calls, (std::vector<std::string>{"Initialize (stored)", "Loading (stored)"}));
    EXPECT_EQ(e.Find("PolicyPanel"), nullptr);
    // The debugger object comes only with a start that still lacks the acceptance.
    EXPECT_EQ(e.Find("MonetizationDebugger"), nullptr);
}

struct ThrowCase {
    bool initializeThrows;
    bool loaderThrows;
    int sceneAfter;  // the fallback hands over to the menu when the loading could not start
};

class SplashThrowTest : public SplashTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(SplashThrowTest, AFailingStartStillStoresTheAcceptanceAndHandsOver) {
    ads.throwOnInitialize = GetParam().initializeThrows;
    MakeSplash(GetParam().loaderThrows);
    // The first tick brings up the panel so that Accept can be found; the tick after the press
    // lets a requested scene change happen.
    e.Tick();
    Press("Accept");
    e.Tick();
    // Both names appear in all three cases, so an exception from Initialize does not keep the
    // loading from being started.
    EXPECT_EQ(calls, (std::vector<std::string>{"Initialize", "Loading"}));
    EXPECT_TRUE(AdConstants::PolicyAccepted());
    // If only Initialize throws, the recording loader has started and the scene stays 0. If the
    // loader throws, nothing else would leave the splash, so the menu at index 1 is loaded.
    EXPECT_EQ(e.activeScene().buildIndex, GetParam().sceneAfter);
    // One error line for each exception: 1, 1 and 2 for the three cases.
    EXPECT_EQ(log.Count(engine::LogLevel::Error),
              (GetParam().initializeThrows ? 1u : 0u) + (GetParam().loaderThrows ? 1u : 0u));
}

INSTANTIATE_TEST_SUITE_P(Cases, SplashThrowTest,
                         ::testing::Values(ThrowCase{true, false, 0}, ThrowCase{false, true, 1},
                                           ThrowCase{true, true, 1}));

TEST_F(SplashTest, DemoLoadingAsksForTheAppOpenAdOnceAfter80PercentAndLoadsAfterTenSeconds) {
    engine::GameObject& o = e.CreateObject("Loader");
    // Kept inactive until the references and the scene name are set, because activation already
    // writes the "0%" text.
    o.SetActive(false);
    auto& bar = e.CreateObject("Bar", &o.transform()).AddComponent<engine::Image>();
    auto& text = e.CreateObject("Percent", &o.transform()).AddComponent<engine::Text>();
    auto& loading = o.AddComponent<coinlume::DemoLoading>();
    loading.LoadingBar = &bar;
    loading.LoadingText = &text;
    loading.Scenename = "Level1";
    o.SetActive(true);
    EXPECT_EQ(text.text, "0%");
    // The fixture has reset the remote values, so these two cannot be left over from an earlier
    // test.
    EXPECT_TRUE(coinlume::FirebaseRemote::GetValueBoolean("booleanvalue").Value());
    EXPECT_EQ(coinlume::FirebaseRemote::GetValueInteger("intvalue").Value(), 25);

    loading.OnPolicyAccepted();
    // At 60 frames per second the bar passes 0.8 at step 481 (progress 481/600 before that step).
    while (bar.fillAmount() <= 0.8f) e.Tick();
    // The request comes one frame after the bar is first seen above 0.8, hence the empty list here
    // and the single tick that follows.
    EXPECT_TRUE(calls.empty());
    e.Tick();
    EXPECT_EQ(calls, std::vector<std::string>{"ShowAppOpenAd"});
    // 80 percent of ten seconds: 480 steps at 60 per second end at 8.0, and the request comes
    // after that.
    EXPECT_GT(e.time(), 8.0);
    while (e.activeScene().buildIndex == 0 && e.time() < 12.0) e.Tick();
    EXPECT_EQ(e.activeScene().name, "Level1");
    // Allows two and a half frames, about 0.04 s, for the start of the loading and the scene
    // change.
    EXPECT_NEAR(e.time(), 10.0, 2.5 / 60.0);
    // Still a single entry, though the progress stayed above 80 percent for the two seconds since.
    EXPECT_EQ(calls, std::vector<std::string>{"ShowAppOpenAd"});
}

TEST(DemoLoadingText, ThePercentageRoundsHalvesToTheEvenNeighbour) {
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: 12 and 38 are the even
    // neighbours. Rounding halves up would give 13 for the first.
    EXPECT_EQ(coinlume::DemoLoading::PercentText(0.125f), "12%");
    EXPECT_EQ(coinlume::DemoLoading::PercentText(0.375f), "38%");
    EXPECT_EQ(coinlume::DemoLoading::PercentText(1.f), "100%");
}

TEST_F(SplashTest, PlainLoadingFillsTheBarInSevenSecondsThenLoadsTheBuildIndex) {
    engine::GameObject& o = e.CreateObject("Loader");
    auto& bar = e.CreateObject("Bar", &o.transform()).AddComponent<engine::Image>();
    auto& loading = o.AddComponent<coinlume::SplashLoadingDummy>();
    loading.LoadingBar = &bar;
    // Index 2 rather than 1, so the result cannot be mistaken for the menu that the splash
    // fallback loads.
    loading.SceneToLoadIndex = 2;
    loading.OnPolicyAccepted();
    // Half of the seven seconds, so the bar should be half full; the tolerance of 0.01 is worth
    // about four frames.
    e.RunSeconds(3.5f);
    EXPECT_NEAR(bar.fillAmount(), 0.5f, 0.01f);
    while (e.activeScene().buildIndex == 0 && e.time() < 9.0) e.Tick();
    EXPECT_EQ(e.activeScene().buildIndex, 2);
    EXPECT_NEAR(e.time(), 7.0, 2.5 / 60.0);
}

struct GuardCase {
    const char* name;
    bool anotherCurrent;
    bool ownEnabledFirst;  // its own system was enabled (and current) before the guard ran
    bool ownEnabledAfter;
};

class EventSystemEnablerTest : public ::testing::TestWithParam<GuardCase> {};

// The guard acts when its object becomes active. It turns its own event system and input module on
// unless a different system is already current, in which case both end up off.
TEST_P(EventSystemEnablerTest, OnlyOneEventSystemRoutes) {
    engine::Engine e;
    // On an active object from the start, so it is the current system before the guard's object
    // wakes up.
    if (GetParam().anotherCurrent) e.CreateObject("MenuEvents").AddComponent<engine::EventSystem>();
    engine::GameObject& o = e.CreateObject("SplashEvents");
    o.SetActive(false);
    auto& own = o.AddComponent<engine::EventSystem>();
    own.SetEnabled(GetParam().ownEnabledFirst);
    auto& module = o.AddComponent<engine::Button>();  // stands in for the input module
    // Starts disabled in every case, so finding it enabled afterwards is the guard's doing.
    module.SetEnabled(false);
    auto& guard = o.AddComponent<coinlume::EventSystemEnabler>();
    guard.m_EventSystem = &own;
    guard.m_InputModule = &module;
    o.SetActive(true);
    EXPECT_EQ(own.enabled(), GetParam().ownEnabledAfter);
    EXPECT_EQ(module.enabled(), GetParam().ownEnabledAfter);
    // Whichever case applies, some system must remain current, or the scene would take no input.
    EXPECT_NE(engine::EventSystem::current(e), nullptr);
}

// The generated test names come from the name field, so each must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, EventSystemEnablerTest,
                         ::testing::Values(GuardCase{"AnotherIsCurrent", true, false, false},
                                           GuardCase{"NoneIsCurrent", false, false, true},
                                           GuardCase{"ItsOwnIsCurrent", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
