// The open worlds as a person plays them, through the input layer: from the menu to the start
// screen and START, walking with the joystick and with the keys, Space to jump, the back key's pause
// menu and its way out; the challenge levels fitted to each world's streets; an invitation declined
// and one whose countdown runs out, with the time-up panel's ways on; coins; and the gate back to a
// rooftop race that runs.
#include <gtest/gtest.h>

#include "content/OpenWorldPlayer.h"
#include "content/OpenWorldScene.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/Renderer.h"
#include "engine/present/Text.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "play/CheckPointTrigger.h"
#include "play/CoinTrigger.h"
#include "play/GameManager.h"
#include "play/LevelPopupTimer.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"

namespace {

using content::OpenWorld;
using play::GameManager;
using play::UIManager;

struct WorldCase {
    const char* name;
    const char* menuButton;
    int scene;
    OpenWorld world;
};

const WorldCase kWorlds[] = {
    {"bricks", "BricksButton", play::scenes::OpenWorldBricks, OpenWorld::Bricks},
    {"industrial", "IndustrialButton", play::scenes::OpenWorldIndustrial, OpenWorld::Industrial}};

class OpenWorldTest : public testing::Test {
protected:
    OpenWorldTest() {
        coinlume::ResetPackageState();
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
    }
    ~OpenWorldTest() override { coinlume::ResetPackageState(); }

    // The world opened straight from its scene, the ads package started as a level started directly
    // does, still on the start screen.
    void Open(const char* world) {
        e.LoadSceneImmediate(world);
        person.Run(3.0);
        ASSERT_NE(GameManager::Instance, nullptr);
    }
    // The start screen's two taps.
    void Start() {
        person.Tap(ui().gameStartButton.get());
        person.Tap(ui().StartBtn.get());
        ASSERT_TRUE(game().gameStarted);
    }

    UIManager& ui() { return *UIManager::Instance; }
    GameManager& game() { return *GameManager::Instance; }
    gameplay::PlayerScript& runner() { return *game().player; }
    engine::Vec3 RunnerAt() { return runner().transform().position(); }
    float Walked(engine::Vec3 from) {
        engine::Vec3 d = RunnerAt() - from;
        d.y = 0.f;
        return engine::math::Magnitude(d);
    }
    play::LevelPopupTimer& invitation() { return *e.FindObjectOfType<play::LevelPopupTimer>(); }
    bool Shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    const engine::GameObject* Child(const engine::Handle<engine::GameObject>& parent, const char* name) {
        engine::Transform* t = parent ? parent->transform().Find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // Waits out the invitation's interval of roaming and takes the invitation with PLAY; returns
    // once the ad break has started the level.
    void TakeInvitation() {
        ASSERT_TRUE(person.RunUntil([&] { return Shown(ui().levelSelectionPopUp); },
                                    invitation().popupInterval + 1.0));
        person.Tap(Child(ui().levelSelectionPopUp, "PlayChallengeButton"));
        ASSERT_TRUE(
            person.RunUntil([&] { return game().isLevelSelected && !Shown(ui().FakeLoading); }, 30.0));
    }

    engine::Engine e;
    engine::LogCapture log;
    openworldtest::Player person{e};
};

class OpenWorldEachTest : public OpenWorldTest, public testing::WithParamInterface<WorldCase> {};

TEST_P(OpenWorldEachTest, FromTheMenuStartWalkWithStickAndKeysJumpAndLeaveThroughThePauseMenu) {
    const WorldCase& c = GetParam();
    e.LoadSceneImmediate(play::scenes::MainMenu);
    person.Run(1.0);
    person.Tap("OpenWorldButton");
    person.Tap(c.menuButton);
    ASSERT_TRUE(person.RunUntil([&] { return e.activeScene().buildIndex == c.scene; }, 20.0));
    EXPECT_EQ(e.prefs().GetInt(play::keys::ModeIs), play::modes::OpenWorld);
    person.Run(1.0);

    // The start screen holds the runner: the back key does nothing there, and nor does the stick.
    EXPECT_TRUE(Shown(ui().handUI));
    person.Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown(ui().pauseMenu));
    Start();
    EXPECT_FALSE(Shown(ui().Bg));

    // The stick held forward walks the runner away from the camera.
    engine::Vec3 from = RunnerAt();
    person.HoldStick({0.f, 1.f}, 3.0);
    EXPECT_GE(Walked(from), 10.f) << "with the joystick";
    person.Run(0.5);

    // And so do the keys, each of W and the up arrow; D walks it to the right.
    for (SDL_Keycode key : {SDLK_w, SDLK_UP, SDLK_d}) {
        from = RunnerAt();
        person.HoldKey(key, 3.0);
        EXPECT_GE(Walked(from), 10.f) << "with the key " << key;
        person.Run(0.5);
    }

    // Space jumps it.
    person.Run(1.0);
    float ground = RunnerAt().y;
    person.Press(SDLK_SPACE);
    float top = ground;
    for (int frame = 0; frame < 40; ++frame, person.Frame()) top = std::max(top, RunnerAt().y);
    EXPECT_GT(top, ground + 0.5f) << "Space jumps";

    // The back key pauses; the pause menu's MAIN MENU asks first, and YES leaves for the menu.
    person.Run(1.0);
    person.Press(SDLK_ESCAPE);
    ASSERT_TRUE(Shown(ui().pauseMenu));
    EXPECT_TRUE(game().gamePaused);
    from = RunnerAt();
    person.HoldStick({0.f, 1.f}, 1.0);
    EXPECT_LT(Walked(from), 0.1f) << "a paused runner stands";
    person.Tap(Child(ui().pauseMenu, "MenuButton"));
    ASSERT_TRUE(Shown(ui().popUpMessageWindow));
    person.Tap(Child(ui().popUpMessageWindow, "YesButton"));
    ASSERT_TRUE(person.RunUntil([&] { return e.activeScene().buildIndex == play::scenes::MainMenu; }, 10.0));
}

TEST_P(OpenWorldEachTest, ChallengesOfItsOwnAlongItsStreetsEachWalkableInItsTime) {
    const WorldCase& c = GetParam();
    const auto& plans = content::OpenWorldChallenges(c.world);
    ASSERT_GE(plans.size(), 5u);
    for (size_t k = 0; k < plans.size(); ++k) {
        const content::ChallengePlan& plan = plans[k];
        ASSERT_GE(plan.path.size(), 5u) << "challenge " << k;
        float metres = 0.f;
        for (size_t s = 0; s < plan.path.size(); ++s) {
            content::Crossing at = plan.path[s];
            EXPECT_LE(std::abs(at.i), content::kGridReach) << "challenge " << k;
            EXPECT_LE(std::abs(at.j), content::kGridReach) << "challenge " << k;
            if (s == 0) continue;
            content::Crossing before = plan.path[s - 1];
            EXPECT_TRUE((at.i == before.i) != (at.j == before.j))
                << "challenge " << k << " leg " << s << " runs along one street";
            if (s == 1) {
                EXPECT_TRUE(at.i == before.i && at.j > before.j)
                    << "challenge " << k << " sets off north, away from the camera as the world starts";
            }
            metres +=
                engine::math::Distance(content::CrossingPosition(at), content::CrossingPosition(before));
        }
        // A runner at full stick walks 6 m/s; the countdown leaves room for the turns, not for a
        // stroll (2.5 m/s).
        EXPECT_GT(plan.seconds, metres / 6.f * 1.3f) << "challenge " << k;
        EXPECT_LT(plan.seconds, metres / 2.5f) << "challenge " << k;
    }
    const auto& other = content::OpenWorldChallenges(c.world == OpenWorld::Bricks ? OpenWorld::Industrial
                                                                                  : OpenWorld::Bricks);
    int same = 0;
    for (size_t k = 0; k < std::min(plans.size(), other.size()); ++k) {
        bool equal = plans[k].path.size() == other[k].path.size() && plans[k].seconds == other[k].seconds;
        for (size_t s = 0; equal && s < plans[k].path.size(); ++s)
            equal = plans[k].path[s].i == other[k].path[s].i && plans[k].path[s].j == other[k].path[s].j;
        same += equal;
    }
    EXPECT_EQ(same, 0) << "each world has challenges of its own";

    // The scene carries them: inactive until selected, one checkpoint of each chain shown at a time.
    Open(c.name);
    ASSERT_EQ(game().levels.size(), plans.size());
    for (size_t k = 0; k < plans.size(); ++k) {
        engine::GameObject& level = *game().levels[k];
        EXPECT_FALSE(level.activeSelf());
        auto* stats = level.GetComponent<play::LevelStats>();
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->totalCheckPointCounter, static_cast<int>(plans[k].path.size()) - 1);
        EXPECT_EQ(stats->checkPoints.size(), plans[k].path.size() - 1);
        EXPECT_FLOAT_EQ(level.GetComponent<play::LevelTimer>()->levelTime, plans[k].seconds);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, OpenWorldEachTest, testing::ValuesIn(kWorlds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenWorldTest, NoInvitationOnTheStartScreenThenOneEveryIntervalDeclinedWithLater) {
    Open("industrial");
    person.Run(invitation().popupInterval + 2.0);
    EXPECT_FALSE(Shown(ui().levelSelectionPopUp)) << "nobody roams on the start screen";
    Start();
    ASSERT_TRUE(
        person.RunUntil([&] { return Shown(ui().levelSelectionPopUp); }, invitation().popupInterval + 1.0));
    EXPECT_FLOAT_EQ(e.timeScale(), play::LevelPopupTimer::kSlowMotion);
    auto* caption = Child(ui().levelSelectionPopUp, "ChallengeCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<engine::Text>()->text, "Challenge 1 of 5: 4 checkpoints in 01:02");

    person.Tap(Child(ui().levelSelectionPopUp, "LaterButton"));
    EXPECT_FLOAT_EQ(e.timeScale(), 1.f);
    person.Run(0.5);
    EXPECT_FALSE(Shown(ui().levelSelectionPopUp));
    EXPECT_FALSE(game().isLevelSelected);
    // Declined, it comes back after another interval of roaming, and not before.
    person.Run(invitation().popupInterval - 2.0);
    EXPECT_FALSE(Shown(ui().levelSelectionPopUp));
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui().levelSelectionPopUp); }, 3.0));

    // It is answered before anything else: the pause button does nothing behind it, and Escape
    // declines it as LATER does; the next one comes an interval later.
    person.Tap("PauseButton");
    EXPECT_FALSE(Shown(ui().pauseMenu));
    person.Press(SDLK_ESCAPE);
    person.Run(0.5);
    EXPECT_FALSE(Shown(ui().pauseMenu));
    EXPECT_FALSE(Shown(ui().levelSelectionPopUp));
    EXPECT_FALSE(game().isLevelSelected);
    person.Run(invitation().popupInterval - 2.0);
    EXPECT_FALSE(Shown(ui().levelSelectionPopUp));
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui().levelSelectionPopUp); }, 3.0));
}

TEST_F(OpenWorldTest, TimeIsUpRetriesTheSameLevelOrRoamsOnAndTheInvitationsComeBack) {
    Open("bricks");
    Start();
    person.TurnCamera(300);  // the player looks around while roaming
    engine::Vec3 look = runner().ManualCameraTransform->transform().forward();
    EXPECT_LT(look.z, 0.7f) << "the camera turned";
    TakeInvitation();
    engine::GameObject& level0 = *game().levels[0];
    auto* countdown = level0.GetComponent<play::LevelTimer>();
    EXPECT_TRUE(level0.activeSelf());
    EXPECT_TRUE(Shown(ui().ShowTimer));
    EXPECT_FALSE(Shown(ui().levelSelectionPopUp));
    // The chain shows its first checkpoint only, and the camera looks along the first leg to it.
    ASSERT_EQ(e.FindObjectsOfType<play::CheckPointTrigger>().size(), 1u);
    auto* first = e.FindObjectOfType<play::CheckPointTrigger>();
    engine::Vec3 toFirst = first->transform().position() - RunnerAt();
    look = runner().ManualCameraTransform->transform().forward();
    toFirst.y = look.y = 0.f;
    EXPECT_GT(glm::dot(engine::math::Normalize(toFirst), engine::math::Normalize(look)), 0.95f);
    // The runner is put at the level's start and may walk; nobody here does.
    EXPECT_LT(
        engine::math::Distance(
            RunnerAt(), level0.GetComponent<play::LevelStats>()->playerTransform->transform().position()),
        0.5f);
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui().LevelFailed); }, countdown->levelTime + 1.0));
    EXPECT_EQ(ui().LevelFailed->name, "TimeIsUpWindow");
    EXPECT_FALSE(level0.activeSelf());
    EXPECT_FALSE(Shown(ui().ShowTimer));

    // RETRY: the same level again, from its start, with its full time.
    person.Tap(Child(ui().LevelFailed, "RetryChallengeButton"));
    ASSERT_TRUE(person.RunUntil([&] { return level0.activeSelf() && !Shown(ui().FakeLoading); }, 30.0));
    EXPECT_FALSE(Shown(ui().LevelFailed));
    EXPECT_NEAR(countdown->currentTime(), countdown->levelTime, 0.5f);

    // Out of time again, now with a rewarded video loaded: GO ON plays it and the level goes on
    // where the runner stands, with its full time again.
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui().LevelFailed); }, countdown->levelTime + 1.0));
    const engine::GameObject* goOn = Child(ui().LevelFailed, "ReviveButton");
    ASSERT_TRUE(coinlume::AdsManager::instance &&
                coinlume::AdsManager::instance->IsAdmobRewardedVideoAvailable());
    person.Tap(goOn);
    ASSERT_TRUE(person.RunUntil([&] { return level0.activeSelf(); }, 30.0)) << "the video pays";
    EXPECT_FALSE(Shown(ui().LevelFailed));
    EXPECT_TRUE(Shown(ui().ShowTimer));
    EXPECT_GT(countdown->currentTime(), countdown->levelTime - 1.f);

    // And out of time once more; ROAM closes the panel and the next invitation comes within one
    // interval.
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui().LevelFailed); }, countdown->levelTime + 1.0));
    person.Tap(Child(ui().LevelFailed, "LostRoamButton"));
    person.Run(0.5);
    EXPECT_FALSE(Shown(ui().LevelFailed));
    engine::Vec3 from = RunnerAt();
    person.HoldStick({0.f, 1.f}, 1.5);
    EXPECT_GT(Walked(from), 4.f) << "roaming on";
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui().levelSelectionPopUp); }, invitation().popupInterval));
}

TEST_F(OpenWorldTest, ACoinIsTakenOnceForAHundredGoldAndTheGoldDisplayShowsIt) {
    e.prefs().SetInt(play::keys::Gold, 250);
    Open("bricks");
    EXPECT_EQ(ui().coinInfo->text, "250");
    Start();
    // The coins of the main street lie ahead of the runner; walk over the first ones.
    int before = e.prefs().GetInt(play::keys::Gold);
    person.HoldStick({0.f, 1.f}, 9.0);
    int taken = 0;
    for (auto* coin : e.FindObjectsOfType<play::CoinTrigger>())
        taken += !coin->gameObject().GetComponent<engine::MeshRenderer>()->enabled();
    ASSERT_GT(taken, 0) << "the walk passes coins";
    EXPECT_EQ(e.prefs().GetInt(play::keys::Gold), before + taken * play::CoinTrigger::kCoinGold);
    EXPECT_EQ(ui().coinInfo->text, std::to_string(before + taken * play::CoinTrigger::kCoinGold));
}

TEST_F(OpenWorldTest, TheGateLeadsBackToARooftopRaceThatRuns) {
    e.prefs().SetInt(play::keys::ModeIs, play::modes::OpenWorld);  // as the menu leaves it
    e.prefs().SetInt(play::keys::LevelProgression, play::scenes::LevelScene(2));
    Open("industrial");
    Start();
    // The gate is behind the runner at the south end of the main street.
    person.HoldStick({0.f, -1.f}, 4.0);
    ASSERT_TRUE(
        person.RunUntil([&] { return e.activeScene().buildIndex == play::scenes::LevelScene(2); }, 3.0));
    EXPECT_EQ(e.prefs().GetInt(play::keys::ModeIs), play::modes::RooftopRace);
    person.Run(2.0);
    Start();
    person.Run(0.5);
    ASSERT_NE(runner().playerAnimator, nullptr);
    EXPECT_TRUE(runner().playerAnimator->GetBool(gameplay::runner_animation::CanRun));
    engine::Vec3 from = RunnerAt();
    person.Run(2.0);
    EXPECT_GT(RunnerAt().z - from.z, 5.f) << "the race runs by itself";
}

}  // namespace
