// A full-screen ad over a race pauses the race as the phone pauses the game's activity under the
// ad's own: an interstitial of each network, a rewarded video and an app-open ad, each held up for
// seconds of real time. Nothing of the race moves while it is up, the real-time clocks do, and the
// race after the close goes on exactly as in a run where the same ad closed at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/InputTranslator.h"
#include "engine/platform/KeyboardJoystickTarget.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "play/GameManager.h"
#include "play/LevelPopupTimer.h"
#include "play/LevelTimer.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"
#include "sdk/gma/FullScreenAd.h"

namespace {

enum class Ad { MaxInterstitial, AdmobInterstitial, MaxRewarded, AdmobAppOpen };

const char* Name(Ad ad) {
    switch (ad) {
        case Ad::MaxInterstitial:
            return "MAX interstitial";
        case Ad::AdmobInterstitial:
            return "AdMob interstitial";
        case Ad::MaxRewarded:
            return "MAX rewarded video";
        case Ad::AdmobAppOpen:
            return "AdMob app-open ad";
    }
    return "?";
}

// Where every runner stands and how it moves, to the bit.
struct RaceState {
    std::vector<engine::Vec3> positions, velocities;
    std::string progress;
    double gameTime = 0;
    bool operator==(const RaceState&) const = default;
};

// The window's input layer without a window: SDL events go through the InputTranslator in frame
// step 1, as PlatformSystem feeds them.
struct TestPlatform : engine::EngineSystem {
    explicit TestPlatform(engine::Engine& e) : translator(e) { translator.SetScreen(1920, 1080); }
    engine::InputTranslator translator;
    std::vector<SDL_Event> pending;
    void PollInput() override {
        for (const SDL_Event& event : pending) translator.Handle(event);
        pending.clear();
        translator.EndFrame();
    }
};

enum class Screen { Home, Shop, LevelStart, Race, OpenWorld };

class FullScreenAdRace {
public:
    explicit FullScreenAdRace(Screen screen = Screen::Race) {
        coinlume::ResetPackageState();
        auto owned = std::make_unique<TestPlatform>(e);
        platform = owned.get();
        e.AddSystem(std::move(owned));
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
        if (screen == Screen::Home) e.LoadSceneImmediate(play::scenes::MainMenu);
        if (screen == Screen::Shop) e.LoadSceneImmediate("menu-shop");
        if (screen == Screen::OpenWorld) e.LoadSceneImmediate("industrial");
        if (screen == Screen::LevelStart || screen == Screen::Race) {
            e.LoadSceneImmediate(play::scenes::LevelScene(1));
            e.RunSeconds(12.f);  // the package has started and loaded its ads
        } else {
            e.RunSeconds(3.f);
        }
        if (screen == Screen::Race || screen == Screen::OpenWorld) {
            Tap(play::UIManager::Instance->gameStartButton.get());
            Tap(play::UIManager::Instance->StartBtn.get());
            e.RunSeconds(2.f);
        }
        host().max().SetAutoCloseFullScreen(false);
        host().gma().SetAutoCloseFullScreen(false);
    }
    ~FullScreenAdRace() { coinlume::ResetPackageState(); }

    // A key or a mouse click as the window gives them.
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.key.type = type;
        event.key.keysym.sym = key;
        platform->pending.push_back(event);
    }
    void Click(float x, float yFromBottom) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.button.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(x);
            event.button.y = static_cast<int>(1080.f - yFromBottom);
            platform->pending.push_back(event);
        }
    }
    // The names of the UI objects on screen: what a press beneath the ad would change.
    std::vector<std::string> ScreenObjects() {
        std::vector<std::string> names;
        for (engine::RectTransform* rt : e.FindObjectsOfType<engine::RectTransform>())
            names.push_back(rt->gameObject().name);
        return names;
    }
    sdk::FullScreenOverlay Overlay() {
        for (sdk::OverlaySource* s : host().overlays())
            if (auto shown = s->CurrentFullScreen()) return *shown;
        return {};
    }

    TestPlatform* platform = nullptr;

    coinlume::AdSdkHost& host() { return coinlume::AdSdkHost::Of(e); }

    void Tap(const engine::GameObject* button) {
        ASSERT_NE(button, nullptr);
        engine::Vec2 at = button->GetComponent<engine::RectTransform>()->GetWorldRect().center();
        e.input().QueuePointer({1, engine::PointerPhase::Down, at});
        e.input().QueuePointer({1, engine::PointerPhase::Up, at});
        e.Tick();
    }

    RaceState State() {
        RaceState s;
        for (const char* tag : {"Player", "Enemy"})
            for (engine::GameObject* runner : e.FindGameObjectsWithTag(tag)) {
                s.positions.push_back(runner->transform().position());
                auto* body = runner->GetComponent<engine::Rigidbody>();
                s.velocities.push_back(body ? body->velocity() : engine::Vec3(0.f));
            }
        s.progress = play::UIManager::Instance->progressValueText->text;
        s.gameTime = e.time();
        return s;
    }

    // Loads the ad on its SDK (outside the package: the test's own unit) and shows it.
    void Show(Ad ad) {
        applovin::MaxSdk& max = host().max();
        switch (ad) {
            case Ad::MaxInterstitial:
                max.LoadInterstitial("race-interstitial");
                RunRealUntil([&] { return max.IsInterstitialReady("race-interstitial"); });
                max.ShowInterstitial("race-interstitial");
                return;
            case Ad::MaxRewarded:
                max.LoadRewardedAd("race-rewarded");
                RunRealUntil([&] { return max.IsRewardedAdReady("race-rewarded"); });
                max.ShowRewardedAd("race-rewarded");
                return;
            case Ad::AdmobInterstitial:
                return ShowAdmob<gma::InterstitialAd>("race-gma-interstitial");
            case Ad::AdmobAppOpen:
                return ShowAdmob<gma::AppOpenAd>("race-gma-app-open");
        }
    }

    template <class T>
    void ShowAdmob(const char* unit) {
        auto loaded = std::make_shared<std::shared_ptr<T>>();
        auto mutex = std::make_shared<std::mutex>();
        T::Load(host().gma(), unit, gma::AdRequest{}, [loaded, mutex](std::shared_ptr<T> ad, auto) {
            std::lock_guard lock(*mutex);
            *loaded = std::move(ad);
        });
        RunRealUntil([&] {
            std::lock_guard lock(*mutex);
            return *loaded != nullptr;
        });
        std::lock_guard lock(*mutex);
        (*loaded)->Show();
    }

    template <class Pred>
    void RunRealUntil(Pred done) {
        for (int i = 0; i < 600 && !done(); ++i) e.Tick();
        ASSERT_TRUE(done());
    }

    bool AdUp() {
        for (sdk::OverlaySource* s : host().overlays())
            if (s->CurrentFullScreen()) return true;
        return false;
    }
    void CloseAd() {
        for (sdk::OverlaySource* s : host().overlays()) s->CloseFullScreenAd();
    }

    engine::Engine e;
};

struct Held {
    RaceState before, during, after;
    double realDuring = 0, unscaledDuring = 0, workerDuring = 0;
    long long suspendedFrames = 0;
};

// Shows `ad` in a race, keeps it up for `holdFrames` frames of real time, closes it as a person would
// and runs three seconds of the race on.
Held RaceWithAd(Ad ad, int holdFrames) {
    FullScreenAdRace race;
    Held h;
    race.Show(ad);
    race.e.Tick();  // the frame in which the ad went up ends
    h.before = race.State();
    const double real = race.e.realtimeSinceStartup(), unscaled = race.e.unscaledTime();
    EXPECT_TRUE(race.AdUp());
    for (int i = 0; i < holdFrames; ++i) race.e.Tick();
    h.during = race.State();
    h.realDuring = race.e.realtimeSinceStartup() - real;
    h.unscaledDuring = race.e.unscaledTime() - unscaled;
    h.suspendedFrames = race.e.suspendedFrames();
    race.CloseAd();
    for (int i = 0; i < 600 && race.AdUp(); ++i) race.e.Tick();
    EXPECT_FALSE(race.AdUp());
    race.e.RunSeconds(3.f);
    h.after = race.State();
    return h;
}

TEST(FullScreenAdRaceTest, EachFullScreenAdFreezesTheRaceAndItGoesOnAsIfClosedAtOnce) {
    for (Ad ad : {Ad::MaxInterstitial, Ad::AdmobInterstitial, Ad::MaxRewarded, Ad::AdmobAppOpen}) {
        SCOPED_TRACE(Name(ad));
        Held held = RaceWithAd(ad, 60 * 6);  // 6 s of real time
        Held atOnce = RaceWithAd(ad, 0);
        // Up for six seconds: nothing of the race moved, game time stood still, the real clocks ran.
        ASSERT_FALSE(held.before.positions.empty());
        EXPECT_EQ(held.during, held.before);
        EXPECT_NEAR(held.realDuring, 6.0, 1e-6);
        EXPECT_NEAR(held.unscaledDuring, 6.0, 1e-6);
        EXPECT_GE(held.suspendedFrames, 60 * 6);
        // The race came back where it stood and ran on as in the run whose ad closed at once.
        EXPECT_EQ(atOnce.before, held.before);
        EXPECT_EQ(atOnce.after, held.after);
        EXPECT_NE(held.after.positions, held.before.positions);
        EXPECT_NEAR(held.after.gameTime - held.before.gameTime, 3.0, 0.05);
    }
}

// The open worlds' challenge countdown stands still under an ad as the race does.
TEST(FullScreenAdRaceTest, AChallengeCountdownStandsStillUnderAnAd) {
    FullScreenAdRace world(Screen::OpenWorld);
    auto* invitation = world.e.FindObjectOfType<play::LevelPopupTimer>();
    ASSERT_NE(invitation, nullptr);
    world.e.RunSeconds(invitation->popupInterval + 0.5f);
    ASSERT_TRUE(invitation->levelPopup->activeInHierarchy());
    engine::Transform* play = invitation->levelPopup->transform().Find("PlayChallengeButton");
    ASSERT_NE(play, nullptr);
    world.Tap(&play->gameObject());
    // The invitation's ad break, its interstitial closed as soon as it shows.
    play::GameManager& game = *play::GameManager::Instance;
    for (int i = 0; i < 60 * 20 && !game.isLevelSelected; ++i) {
        if (world.AdUp()) world.CloseAd();
        world.e.Tick();
    }
    ASSERT_TRUE(game.isLevelSelected);
    auto* countdown = game.levels[game.i]->GetComponent<play::LevelTimer>();
    ASSERT_NE(countdown, nullptr);
    world.e.RunSeconds(2.f);
    ASSERT_LT(countdown->currentTime(), countdown->levelTime);

    world.Show(Ad::AdmobInterstitial);
    world.e.Tick();  // the frame in which the ad went up ends
    const float left = countdown->currentTime();
    for (int i = 0; i < 60 * 8; ++i) world.e.Tick();  // 8 s of real time under the ad
    EXPECT_TRUE(world.AdUp());
    EXPECT_EQ(countdown->currentTime(), left);
    world.CloseAd();
    for (int i = 0; i < 10 && world.AdUp(); ++i) world.e.Tick();
    world.e.RunSeconds(1.f);
    EXPECT_NEAR(countdown->currentTime(), left - 1.f, 0.05f);
}

enum class Action { TapClose, TapElsewhere, BackEarly, BackLate, Enter, HoldStrafe };

struct InputCase {
    const char* name;
    Screen screen;
    Action action;
    bool closes;
};

class FullScreenAdInputTest : public ::testing::TestWithParam<InputCase> {};

// Input under a full-screen ad goes to the ad alone: what the ad does with it, and that the screen
// beneath (its objects on screen, the race, the application) saw nothing of it.
TEST_P(FullScreenAdInputTest, InputUnderTheAdGoesToTheAdAlone) {
    const InputCase& c = GetParam();
    FullScreenAdRace race(c.screen);
    race.Show(Ad::AdmobInterstitial);
    race.e.Tick();
    ASSERT_TRUE(race.AdUp());
    ASSERT_FALSE(race.Overlay().closeButton);  // not yet
    const std::vector<std::string> screen = race.ScreenObjects();
    const RaceState state = c.screen == Screen::Race ? race.State() : RaceState{};
    const long long frames = race.e.frameCount();
    if (c.action == Action::BackLate || c.action == Action::TapClose)
        while (!race.Overlay().closeButton) race.e.Tick();

    sdk::ScreenRect x = race.Overlay().closeRect;
    switch (c.action) {
        case Action::TapClose:
            race.Click(x.x + x.width / 2, x.y + x.height / 2);
            break;
        case Action::TapElsewhere:
            race.Click(960.f, 540.f);
            break;
        case Action::BackEarly:
        case Action::BackLate:
            race.Key(SDL_KEYDOWN, SDLK_ESCAPE);
            break;
        case Action::Enter:
            race.Key(SDL_KEYDOWN, SDLK_RETURN);
            break;
        case Action::HoldStrafe:
            race.Key(SDL_KEYDOWN, SDLK_d);
            break;
    }
    for (int i = 0; i < 3; ++i) race.e.Tick();
    race.Key(SDL_KEYUP, SDLK_ESCAPE);
    race.Key(SDL_KEYUP, SDLK_RETURN);
    race.e.Tick();
    EXPECT_EQ(race.AdUp(), !c.closes);
    if (!c.closes) {
        if (c.screen == Screen::Race) {
            EXPECT_EQ(race.State(), state);
        }
        EXPECT_EQ(race.e.frameCount(), frames);  // the game stays suspended
        race.CloseAd();
        for (int i = 0; i < 10 && race.AdUp(); ++i) race.e.Tick();
    }
    if (c.action == Action::HoldStrafe) {
        // Still held after the ad: the key is read afresh and steers the joystick again.
        race.e.Tick();
        EXPECT_EQ(engine::KeyboardJoystickTarget::HeldDirection(race.e.input()), engine::Vec2(1.f, 0.f));
    }
    race.Key(SDL_KEYUP, SDLK_d);
    race.e.RunFrames(10);
    ASSERT_FALSE(race.AdUp());
    // The game runs on, and nothing beneath the ad was pressed: not TAP TO PLAY, not the shop's or
    // the home screen's back, which would quit the game.
    EXPECT_GT(race.e.frameCount(), frames);
    EXPECT_FALSE(race.e.application().quitRequested());
    if (c.screen != Screen::Race) {
        EXPECT_EQ(race.ScreenObjects(), screen);
    }
    if (c.screen == Screen::LevelStart) {
        EXPECT_FALSE(play::GameManager::Instance->gameStarted);
    }
    if (c.screen == Screen::Race) {
        EXPECT_FALSE(race.e.input().GetKey(engine::Key::Right));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreenAdInputTest,
    ::testing::Values(
        InputCase{"TapOnTheCloseButtonOverTheStartScreen", Screen::LevelStart, Action::TapClose, true},
        InputCase{"TapElsewhereOverTheStartScreen", Screen::LevelStart, Action::TapElsewhere, false},
        InputCase{"BackBeforeTheCloseButtonInTheShop", Screen::Shop, Action::BackEarly, false},
        InputCase{"BackAfterTheCloseButtonInTheShop", Screen::Shop, Action::BackLate, true},
        InputCase{"BackOnTheHomeScreen", Screen::Home, Action::BackLate, true},
        InputCase{"EnterOverTheStartScreen", Screen::LevelStart, Action::Enter, false},
        InputCase{"AHeldStrafeKeyInTheRace", Screen::Race, Action::HoldStrafe, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
