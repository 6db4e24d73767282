// Loading screens and the timed overlay: what they load, open and log, and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Image.h"
#include "engine/present/Text.h"
#include "menus/FakeLoading.h"
#include "menus/FakeLoadingScene.h"
#include "menus/LevelSelection.h"
#include "menus/LevelText.h"
#include "menus/LoadiingScree.h"
#include "monetization/AdsPackageFixture.h"
#include "play/ProgressKeys.h"

namespace {

namespace keys = play::keys;

// The lines of the log that contain `fragment`.
int Count(const engine::LogCapture& log, const std::string& fragment) {
    int n = 0;
    // Adds 1 for a matching line, however often the fragment occurs in it.
    for (const std::string& line : log.Texts()) n += line.find(fragment) != std::string::npos;
    return n;
}

// Holds plain pointers to objects made through the engine; it owns neither of them.
struct Screen {
    engine::GameObject* object = nullptr;
    menus::LoadiingScree* loading = nullptr;
};

// Hands the screen back inactive with its bar and text wired. The caller sets the flags that
// choose the variant and then activates it, so the screen opens with its settings complete.
Screen MakeLoadingScreen(engine::Engine& e) {
    Screen s;
    s.object = &e.CreateObject("LoadingScreen");
    s.object->SetActive(false);
    s.loading = &s.object->AddComponent<menus::LoadiingScree>();
    auto& bar = e.CreateObject("Bar").AddComponent<engine::Image>();
    bar.SetFillAmount(0.f);
    s.loading->LoadingImg = &bar;
    s.loading->LoadingText = &e.CreateObject("Percent").AddComponent<engine::Text>();
    return s;
}

class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        // Registers each build index up to and including the last one, so whichever level a screen
        // picks has a scene to load.
        for (int index = 0; index <= play::scenes::OpenWorldIndustrial; ++index)
            e.RegisterScene(index, "Scene" + std::to_string(index), nullptr);
        e.LoadSceneImmediate(play::scenes::MainMenu);
        // Subscribed after the main menu is loaded, so that load is not counted and sceneChanges
        // starts from 0.
        e.OnActiveSceneChanged(
            [this](const engine::SceneInfo&, const engine::SceneInfo&) { ++sceneChanges; });
    }
    engine::Engine e;
    engine::LogCapture log;
    int sceneChanges = 0;
};

TEST_F(LoadingScreenTest, AFakeLoadingOpensItsPanelAfterFiveSecondsAndLoadsNothing) {
    Screen s = MakeLoadingScreen(e);
    engine::GameObject& panel = e.CreateObject("NextPanel");
    panel.SetActive(false);
    s.loading->isFakeLoading = true;
    s.loading->setPanel = &panel;
    s.object->SetActive(true);
    // The checks at 4.9 and 5.1 seconds bracket the five second delay.
    e.RunSeconds(4.9f);
    EXPECT_FALSE(panel.activeSelf());
    e.RunSeconds(0.2f);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(s.object->activeSelf());
    // Time for a late scene load to show up, since the panel opening alone would not rule one out.
    e.RunSeconds(3.f);
    EXPECT_EQ(sceneChanges, 0);
}

TEST_F(LoadingScreenTest, TheSplashVariantAsksForTheAppOpenAdOnlyOnItsFirstOpening) {
    Screen s = MakeLoadingScreen(e);
    s.loading->SplashScreen = true;
    s.loading->isFakeLoading = true;
    for (int opening = 0; opening < 2; ++opening) {
        s.object->SetActive(true);
        e.RunSeconds(4.f);
        EXPECT_EQ(s.loading->LoadingText->text.back(), '%');
        // The log is not cleared between openings, so a count of 1 in both passes means that the
        // first asked and the second did not.
        EXPECT_EQ(Count(log, "ShowAppOpen"), 1) << opening;
        s.object->SetActive(false);
        // Closing the screen empties the bar, so the next opening starts from 0 again.
        EXPECT_FLOAT_EQ(s.loading->LoadingImg->fillAmount(), 0.f);
    }
}

// In the rooftop mode the stored level is the level being loaded; before any grid button was
// pressed that is the stored level, not build index 0.
TEST_F(LoadingScreenTest, ALevelScreenLoadsAndStoresTheLevelItLoads) {
    // A pressed button loads the build index two above its own number: button 3 loads 5 and
    // replaces the stored 2. Without a press the stored level is loaded and stays as it is. Mode 0
    // stands for a missing key, which is why the key is written only for other values.
    struct Case {
        const char* what;
        int mode;
        int pressed;  // grid button, -1 none
        int stored;
        int loads;
        int storedAfter;
    };
    const Case cases[] = {
        {"rooftop, button 3", 1, 3, 2, 5, 5},
        {"rooftop, no button", 1, -1, 6, 6, 6},
        {"mode absent, no button", 0, -1, 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous row left its level as the active scene and its keys in the preferences;
        // both are reset so that a row depends on its own values only.
        e.LoadSceneImmediate(play::scenes::MainMenu);
        e.prefs().DeleteAll();
        if (c.mode) e.prefs().SetInt(keys::ModeIs, c.mode);
        e.prefs().SetInt(keys::LevelProgression, c.stored);
        auto& grid = e.CreateObject("Grid").AddComponent<menus::LevelSelection>();
        if (c.pressed >= 0) grid.SelectBtn(c.pressed);
        Screen s = MakeLoadingScreen(e);
        s.loading->isLevels = true;
        s.object->SetActive(true);
        // A single frame is enough for the level to be stored, long before the scene changes.
        e.Tick();
        EXPECT_EQ(e.prefs().GetInt(keys::LevelProgression), c.storedAfter);
        e.RunSeconds(5.5f);
        EXPECT_EQ(e.activeScene().buildIndex, play::scenes::MainMenu);  // one second after the full bar
        e.RunSeconds(1.f);
        EXPECT_EQ(e.activeScene().buildIndex, c.loads);
    }
}

// The scene is found by name, so it is registered under build index -1, outside the numbered ones.
// Half the bar in 2.5 seconds is 20% per second, which puts 99% at about 4.95 seconds, just inside
// the second wait. A count of exactly 1 also fails if the load is requested again in the remaining
// frames.
TEST_F(LoadingScreenTest, TheSplashBarLoadsItsSceneOnceAt99Percent) {
    e.RegisterScene(-1, "Next", nullptr);
    engine::GameObject& o = e.CreateObject("SplashBar");
    o.SetActive(false);
    auto& bar = e.CreateObject("Bar").AddComponent<engine::Image>();
    auto& text = e.CreateObject("Percent").AddComponent<engine::Text>();
    auto& fake = o.AddComponent<menus::FakeLoadingScene>();
    fake.filBar = &bar;
    fake.LoadingText = &text;
    fake.sceneName = "Next";
    o.SetActive(true);
    e.RunSeconds(2.5f);
    EXPECT_EQ(text.text, "50%");
    EXPECT_EQ(sceneChanges, 0);
    e.RunSeconds(2.5f);
    EXPECT_EQ(sceneChanges, 1);
    EXPECT_EQ(e.activeScene().name, "Next");
}

// The caption number is one below the stored build index, so 6 reads as level 5. A missing key and
// the stored 40 both read as level 1, and mode 2 shows the heading whatever level is stored.
TEST(LevelTextTest, TheCaptionShowsTheLevelOrTheOpenWorldHeading) {
    struct Case {
        int mode;
        int progression;  // 0: absent
        const char* caption;
    };
    const Case cases[] = {
        {0, 0, "LEVEL : 1"}, {1, 6, "LEVEL : 5"}, {2, 6, "City Free Roam"}, {1, 40, "LEVEL : 1"}};
    for (const Case& c : cases) {
        // A new engine per row, so that a key left out on purpose is really absent.
        engine::Engine e;
        if (c.mode) e.prefs().SetInt(keys::ModeIs, c.mode);
        if (c.progression) e.prefs().SetInt(keys::LevelProgression, c.progression);
        auto& caption = e.CreateObject("Caption").AddComponent<engine::Text>();
        auto& level = e.CreateObject("LevelText").AddComponent<menus::LevelText>();
        level.levelInfo = &caption;
        level.openWorldHeading = "City Free Roam";
        e.Tick();
        EXPECT_EQ(caption.text, c.caption) << c.mode << " " << c.progression;
    }
}

class FakeLoadingTest : public adstest::AdsPackageTest {};

TEST_F(FakeLoadingTest, AfterItsDelayItShowsAnInterstitialRestoresTheBannerOpensThePanelAndCloses) {
    StartPackage();
    manager->HalfADCLOSE = true;  // the remote switches for the half-paced interstitial and the banner
    manager->BannerCLOSE = true;
    // The banner has to be up beforehand, otherwise its hiding and return could not be told apart
    // from a banner that was never shown.
    manager->ShowAdaptiveBannerHalf();
    engine::GameObject& panel = e.CreateObject("NextPanel");
    panel.SetActive(false);
    engine::GameObject& overlay = e.CreateObject("Overlay");
    overlay.SetActive(false);
    auto& fake = overlay.AddComponent<menus::FakeLoading>();
    fake.startDelay = 2.f;
    fake.Enable_Panel = &panel;
    // Sums both SDKs, so the test does not depend on which of them serves the ad.
    auto shows = [&] {
        return maxSdk().stats().shows[adstest::Index(adstest::Format::Interstitial)] +
               gmaSdk().stats().shows[adstest::Index(adstest::Format::Interstitial)];
    };
    log.Clear();
    overlay.SetActive(true);
    e.RunSeconds(1.9f);
    EXPECT_EQ(shows(), 0);
    // Now 2.1 seconds in: the ad is up and the banner hidden. One second later the banner is back,
    // the panel open and the overlay closed.
    e.RunSeconds(0.2f);
    EXPECT_EQ(shows(), 1);
    EXPECT_FALSE(manager->BannerStatus());
    e.RunSeconds(1.f);
    EXPECT_TRUE(manager->BannerStatus());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(overlay.activeSelf());
    std::vector<std::string> lines;
    // rfind with position 0 matches only at the start of the line, so lines that merely mention
    // the tag further on are skipped.
    for (const std::string& line : log.Texts())
        if (line.rfind("[FakeLoading]", 0) == 0) lines.push_back(line);
    // Compares the whole list, so a missing, extra or reordered step fails.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "[FakeLoading] Started", "[FakeLoading] Delay complete", "[FakeLoading] Hiding banners",
                  "[FakeLoading] Showing interstitial", "[FakeLoading] Waiting for interstitial to close...",
                  "[FakeLoading] Interstitial closed", "[FakeLoading] Restoring banners",
                  "[FakeLoading] Activating Enable_Panel", "[FakeLoading] Done - disabling self"}));
}

// Uses a bare engine instead of the ads fixture and leaves Enable_Panel unset. Both gaps are
// logged, and the overlay must still close or it would stay over the screen.
TEST(FakeLoadingAlone, WithoutTheAdsManagerOrAPanelItWarnsAndStillCloses) {
    engine::Engine e;
    engine::LogCapture log;
    engine::GameObject& overlay = e.CreateObject("Overlay");
    overlay.SetActive(false);
    overlay.AddComponent<menus::fakeloadingSimplePanelon>().startDelay = 0.5f;
    overlay.SetActive(true);
    e.RunSeconds(1.f);
    EXPECT_TRUE(log.Contains("[FakeLoading] AdsManager instance is NULL"));
    EXPECT_TRUE(log.Contains("[FakeLoading] Enable_Panel is NULL"));
    EXPECT_FALSE(overlay.activeSelf());
}

}  // namespace
