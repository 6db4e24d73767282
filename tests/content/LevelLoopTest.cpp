// Level 1 as a player lives it, driven through the event system with the real ads package and the
// SDK stand-ins: start, race, end window with its count-up, next; fall, failed panel, revive; pause
// and resume with the ad break; a character zone's video.
#include <functional>

#include <gtest/gtest.h>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "engine/render/CharacterBuilder.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "play/DistanceMeter.h"
#include "play/EndFlag.h"
#include "play/GameManager.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/firebase/Simulation.h"

namespace {

using play::GameManager;
using play::UIManager;

// Fixture that plays level 1 in an engine of its own, mostly through queued input and ticks, so
// that time passes only when a test runs frames. LoadLevel1 comes first in each test, since ui(),
// game() and runner() dereference singletons that the loaded level provides. Assertions inside the
// void helpers end only the helper; the test body goes on after it.
class LevelLoopTest : public ::testing::Test {
protected:
    // The package state is static and outlives a single test, so it is cleared on both sides. The
    // destructor body runs before the members are destroyed, so the engine still exists during the
    // second reset.
    LevelLoopTest() { Reset(); }
    ~LevelLoopTest() override { Reset(); }
    static void Reset() { coinlume::ResetPackageState(); }

    // Level 1 with the package started and its ads loaded, still on the start screen.
    void LoadLevel1(const char* adsProfile = nullptr) {
        // The profile must be in place before the scene load and the 15 seconds below, because ads
        // are loaded in that time. Null skips the call and keeps the host's own settings.
        if (adsProfile) coinlume::AdSdkHost::Configure(e, sdk::ParseAdsProfile(adsProfile));
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
        e.LoadSceneImmediate(play::scenes::LevelScene(1));
        e.RunSeconds(15.f);
        ASSERT_NE(coinlume::AdsManager::instance, nullptr);
    }

    // Looked up afresh on each call, so that after a scene change the helper follows the current
    // instance instead of holding a reference to the old one.
    UIManager& ui() { return *UIManager::Instance; }
    GameManager& game() { return *GameManager::Instance; }
    gameplay::PlayerScript& runner() { return *game().player; }

    // A finger tap on the button's middle, through the event system.
    void Tap(const engine::GameObject* button) {
        // An inactive button fails here, so a tap also proves that the player could see the button
        // at that moment.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name;
        engine::Vec2 at = button->GetComponent<engine::RectTransform>()->GetWorldRect().center();
        // Down and up carry the same pointer id and the same point, and both are queued before the
        // one tick, so the whole tap is handled within a single frame.
        e.input().QueuePointer({1, engine::PointerPhase::Down, at});
        e.input().QueuePointer({1, engine::PointerPhase::Up, at});
        e.Tick();
    }
    void Tap(const char* name) { Tap(e.Find(name)); }

    // Ticks until the condition holds or the given engine time has passed; wall-clock time plays
    // no part. The condition is tested before the first tick, so one that already holds costs no
    // frame, and again on return, so one met by the last tick still counts. It may be evaluated
    // twice in the same state and should have no side effects.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        double until = e.time() + seconds;
        while (!done() && e.time() < until) e.Tick();
        return done();
    }

    // The second button has to be active one frame after the first is tapped, as Tap asserts it.
    void StartRace() {
        Tap(ui().gameStartButton.get());
        Tap(ui().StartBtn.get());
        ASSERT_TRUE(game().gameStarted);
    }

    void MoveRunner(engine::Vec3 to) {
        runner().transform().SetPosition(to);
        // Without this the runner would keep its old speed after the jump, and a test's short
        // distance to a zone or flag would no longer be predictable.
        if (runner().playerRigidbody) runner().playerRigidbody->SetVelocity(engine::Vec3(0.f));
    }

    void Fall() {
        // The track runs along z, so 40 units along x put the runner beside it wherever it stands,
        // and it drops until the failed panel opens.
        MoveRunner(runner().transform().position() + engine::Vec3(40.f, 0.f, 0.f));
        ASSERT_TRUE(RunUntil([&] { return ui().LevelFailed->activeInHierarchy(); }, 5.f));
    }

    int Gold() { return e.prefs().GetInt(play::keys::Gold); }
    size_t Events(const char* name) { return firebase::Simulation::Of(e).analytics().events(name).size(); }

    engine::Engine e;
    engine::LogCapture log;
};

TEST_F(LevelLoopTest, AWonRaceCountsItsRewardUpAndNextStoresProgressAndLoadsTheNextLevel) {
    // Stored before the load, because the coin text is expected to show it as soon as the level is
    // up.
    e.prefs().SetInt(play::keys::Gold, 500);
    LoadLevel1();
    EXPECT_EQ(ui().coinInfo->text, "500");
    StartRace();
    e.RunSeconds(2.f);
    // Ahead of every opponent, just before the flag: the player wins.
    auto* flag = e.FindObjectOfType<play::EndFlag>();
    ASSERT_NE(flag, nullptr);
    // Three units short of the flag along z, so the runner still crosses it by its own movement.
    MoveRunner(flag->transform().position() + engine::Vec3(0.f, -0.5f, -3.f));
    ASSERT_TRUE(RunUntil([&] { return game().gameEnded; }, 5.f));
    ASSERT_TRUE(
        RunUntil([&] { return ui().endGameWindow->activeInHierarchy() && ui().goldEarned() > 0; }, 3.f));
    EXPECT_FALSE(ui().retryButton->activeSelf());
    EXPECT_TRUE(ui().nextButton->activeSelf());
    int reward = ui().goldEarned();
    EXPECT_GE(reward, 100);
    EXPECT_LE(reward, 199);

    // The count-up adds one per frame; leaving half-way keeps all that the window promised.
    ASSERT_TRUE(RunUntil([&] { return ui().goldAdded() >= reward / 2; }, 6.f));
    int added = ui().goldAdded();
    // Gold is stored while the count runs, not at its end. With a reward of 150 stopped at 75, the
    // store holds 575 here and 650 after the tap on next, which adds only the remainder.
    EXPECT_EQ(Gold(), 500 + added);
    EXPECT_EQ(ui().coinInfo->text, std::to_string(500 + added));
    Tap(ui().nextButton.get());
    EXPECT_EQ(Gold(), 500 + reward);
    // The stored progression is a scene's build index, one above the level number: 3 is level 2,
    // the scene awaited below.
    EXPECT_EQ(e.prefs().GetInt(play::keys::LevelProgression), 3);
    EXPECT_EQ(e.prefs().GetInt(play::keys::LevelLockStatus), 1);
    EXPECT_EQ(Events("LevelCompleteNowEnterNextLevel3"), 1u);
    EXPECT_TRUE(ui().LoadingScreen->activeSelf());
    // A second tap while the load runs changes nothing.
    ui().NextPressed();
    EXPECT_EQ(e.prefs().GetInt(play::keys::LevelProgression), 3);
    EXPECT_EQ(e.prefs().GetInt(play::keys::LevelLockStatus), 1);

    ASSERT_TRUE(RunUntil([&] { return e.activeScene().buildIndex == 3; }, 5.f));
    // Checked again after the load, since a count-up still running during it would have paid part
    // of the reward twice.
    EXPECT_EQ(Gold(), 500 + reward);
    // The package outlived the scene.
    EXPECT_NE(coinlume::AdsManager::instance, nullptr);
}

TEST_F(LevelLoopTest, TheBackKeyPausesAndResumesThroughTheAdBreakButNeverFreesAFallenRunner) {
    LoadLevel1();
    e.input().QueueKeyDown(engine::Key::Back);  // before the start: nothing
    e.Tick();
    EXPECT_FALSE(ui().pauseMenu->activeSelf());
    StartRace();
    e.RunSeconds(1.f);

    e.input().QueueKeyDown(engine::Key::Back);
    e.Tick();
    EXPECT_TRUE(game().gamePaused);
    EXPECT_TRUE(ui().pauseMenu->activeSelf());
    e.input().QueueKeyDown(engine::Key::Back);
    e.Tick();
    EXPECT_FALSE(game().gamePaused);
    EXPECT_TRUE(ui().FakeLoading->activeSelf());
    // The menu closes a moment after the resume. That moment and the 2.9 seconds that follow must
    // together exceed the 3 seconds of the loading cover.
    ASSERT_TRUE(RunUntil([&] { return !ui().pauseMenu->activeSelf(); }, 0.5f));
    e.RunSeconds(2.9f);
    EXPECT_FALSE(ui().FakeLoading->activeSelf());  // 3 s, then the interstitial if one is ready

    Fall();  // before the first zone
    // On the failed panel the key must neither resume the game nor open the pause menu over it.
    e.input().QueueKeyDown(engine::Key::Back);
    e.Tick();
    EXPECT_TRUE(game().gamePaused);
    EXPECT_FALSE(runner().canMove);
    EXPECT_FALSE(ui().pauseMenu->activeSelf());
    // The ad break ends after its interstitial.
    EXPECT_TRUE(RunUntil([&] { return game().isLevelSelected; }, 30.f));
}

TEST_F(LevelLoopTest, AnInterstitialThatNeverClosesHoldsTheAdBreakOnlySoLong) {
    // Both networks get the long duration, since either may supply the interstitial. At 100000
    // seconds it cannot close by itself within the waits below.
    LoadLevel1(R"({"max":{"showDurationSeconds":100000},"gma":{"showDurationSeconds":100000}})");
    // The wait's own bound, with the ad as an overlay over a running game (under a real full-screen
    // ad the game is suspended until the person closes it: FullScreenAdRaceTest).
    coinlume::AdSdkHost::Of(e).max().SetFullScreenSuspendsGame(false);
    coinlume::AdSdkHost::Of(e).gma().SetFullScreenSuspendsGame(false);
    StartRace();
    e.RunSeconds(1.f);
    // Pause, then resume: the resume is what starts the ad break.
    ui().TogglePause();
    ui().TogglePause();
    ASSERT_TRUE(RunUntil([&] { return coinlume::AdsManager::instance->isAdShowing; }, 5.f));
    // Counted from the moment the ad shows. The break must still hold one second before the limit
    // and be over by one second after it, so the two waits bracket kAdWaitLimit.
    EXPECT_FALSE(RunUntil([&] { return game().isLevelSelected; }, UIManager::kAdWaitLimit - 1.f));
    EXPECT_TRUE(RunUntil([&] { return game().isLevelSelected; }, 2.f));
    EXPECT_TRUE(log.Contains("did not close within"));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. A null profile leaves the default ads.
struct ReviveCase {
    const char* name;
    const char* adsProfile;
    bool revived;
};

class LevelLoopReviveTest : public LevelLoopTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(LevelLoopReviveTest, TheRevivePaysOnceOrFallsBackAsItCan) {
    const ReviveCase& c = GetParam();
    LoadLevel1(c.adsProfile);
    StartRace();
    e.RunSeconds(1.f);
    engine::GameObject* checkpoint = e.Find("Checkpoint");
    ASSERT_NE(checkpoint, nullptr);
    // Set by hand, so the expected place of the revive does not depend on how far the runner got
    // in one second.
    runner().lastCheckpoint = checkpoint;
    Fall();
    Tap("ReviveButton");
    ui().WatchRewardToRevive();  // a second press does not revive twice
    EXPECT_EQ(log.Count("revive ignored"), 0u);
    // Long enough for a full ad to play and close. The case with nothing ready waits out all 40
    // seconds, which shows that no late revive comes.
    bool revived = RunUntil([&] { return !ui().LevelFailed->activeSelf(); }, 40.f);
    EXPECT_EQ(revived, c.revived);
    if (!c.revived) {
        EXPECT_TRUE(game().gamePaused);
        EXPECT_TRUE(ui().notShowInt);
        return;
    }
    EXPECT_FALSE(game().gamePaused);
    EXPECT_FALSE(ui().notShowInt);
    EXPECT_FALSE(ui().FakeLoading->activeSelf());  // a revive skips the ad break
    EXPECT_LT(engine::math::Distance(runner().transform().position(), checkpoint->transform().position()),
              1.f);
    // Repeated once the ad has paid, when a second reward from the double press would have shown
    // up.
    EXPECT_EQ(log.Count("revive ignored"), 0u);
}

// A fill rate of 0 in both networks takes a format away. The second case loses only rewarded
// videos, so an interstitial pays for the revive; the third loses both formats and the runner
// stays down.
INSTANTIATE_TEST_SUITE_P(
    Fills, LevelLoopReviveTest,
    ::testing::Values(
        ReviveCase{"VideoWatched", nullptr, true},
        ReviveCase{
            "NoVideoInterstitialFallback",
            R"({"gma":{"formats":{"rewarded":{"fillRate":0}}},"max":{"formats":{"rewarded":{"fillRate":0}}}})",
            true},
        ReviveCase{"NothingReady",
                   R"({"gma":{"formats":{"rewarded":{"fillRate":0},"interstitial":{"fillRate":0}}},
                       "max":{"formats":{"rewarded":{"fillRate":0},"interstitial":{"fillRate":0}}}})",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelLoopTest, AFallBeforeAnyCheckpointRevivesAtTheStartAndALateRewardIsDropped) {
    LoadLevel1();
    // Taken before the race starts, so it is the spawn point that the revive is compared with.
    engine::Vec3 start = runner().transform().position();
    StartRace();
    e.RunSeconds(1.f);
    // Clears any checkpoint the runner may have touched in the first second, to force the fallback
    // to the start.
    runner().lastCheckpoint = {};
    Fall();
    Tap("ReviveButton");
    ASSERT_TRUE(RunUntil([&] { return !ui().LevelFailed->activeSelf(); }, 40.f));
    EXPECT_LT(engine::math::Distance(runner().transform().position(), start), 1.f);

    // A video watched while the player leaves the level: its reward finds no level to revive.
    coinlume::AdsManager& ads = *coinlume::AdsManager::instance;
    // The first revive used up a video, so the second fall waits until another is loaded and the
    // manager accepts a new rewarded request.
    ASSERT_TRUE(
        RunUntil([&] { return ads.IsAdmobRewardedVideoAvailable() && ads.ReadyForNextRewarded(); }, 30.f));
    Fall();
    Tap("ReviveButton");
    ASSERT_TRUE(ads.OnRewardComplete);  // the video is on screen
    // Leaves the level while the reward callback is still pending; the callback then arrives in
    // the reloaded scene and must be dropped.
    UIManager::Instance->RestartCurrentScene();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("arrived after the level was left; dropped"); }, 40.f));
    EXPECT_EQ(log.Count("revive ignored"), 0u);
}

TEST_F(LevelLoopTest, ACharacterZoneOpensItsPopUpAndItsVideoGivesTheRunnerTheOfferedModel) {
    e.prefs().SetInt(play::keys::ChoosenCharacter, 11);
    LoadLevel1();
    StartRace();
    e.RunSeconds(0.5f);
    engine::GameObject* zone = e.Find("CharacterZone");
    ASSERT_NE(zone, nullptr);
    // Kept only to compare addresses after the swap; it is not dereferenced.
    engine::GameObject* model = game().spawnedModel.get();
    MoveRunner(zone->transform().position() + engine::Vec3(0.f, -1.f, -2.f));
    ASSERT_TRUE(RunUntil([&] { return ui().CharacterSelectionPopUp->activeSelf(); }, 3.f));
    EXPECT_TRUE(game().gamePaused);
    EXPECT_NE(ui().characterIndex, 11);
    // The ad break covers the pop-up first.
    ASSERT_TRUE(RunUntil(
        [&] { return !ui().FakeLoading->activeSelf() && !coinlume::AdsManager::instance->isAdShowing; },
        30.f));
    Tap("WatchCharacterButton");
    ASSERT_TRUE(RunUntil([&] { return !ui().CharacterSelectionPopUp->activeSelf(); }, 40.f));
    EXPECT_FALSE(game().gamePaused);
    EXPECT_TRUE(runner().canMove);
    EXPECT_NE(game().spawnedModel.get(), model);
    // The offered runner, made at the level's start and shown now: awake under the player, its
    // animator the player's and running.
    engine::GameObject* offered = game().spawnedModel.get();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->activeInHierarchy());
    EXPECT_EQ(offered->transform().parent(), &runner().transform());
    ASSERT_FALSE(offered->transform().children().empty());
    EXPECT_EQ(offered->transform().children()[0]->gameObject().name,
              engine::kCharacterNames[static_cast<size_t>(ui().characterIndex)]);
    auto* animator = offered->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The player must drive the new model's animator; if it still held the old one, the shown
    // runner would not get the running state checked next.
    EXPECT_EQ(runner().playerAnimator.get(), animator);
    EXPECT_TRUE(animator->GetBool(gameplay::runner_animation::CanRun));
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_EQ(e.prefs().GetInt(play::keys::ChoosenCharacter), 11);  // not stored
    EXPECT_EQ(Events("playerSeeRewardedVideoToswitchPlayer"), 1u);
    e.RunSeconds(1.2f);
    EXPECT_TRUE(ui().Show_Confettiparticle->activeSelf());
}

// One path through the environment pop-ups and the scene and stored values it must end in.
struct SceneryCase {
    const char* name;
    std::vector<const char*> buttons;  // tapped in order, each on the pop-up the last one opened
    int scene;                         // loaded next
    int mode;                          // "ModeIs"
    int progression;                   // "LevelProgression"
};

class LevelLoopSceneryTest : public LevelLoopTest, public ::testing::WithParamInterface<SceneryCase> {};

TEST_P(LevelLoopSceneryTest, TheEnvironmentZoneLeadsToTheNextRooftopOrAnOpenWorld) {
    const SceneryCase& c = GetParam();
    LoadLevel1();
    StartRace();
    e.RunSeconds(0.5f);
    engine::GameObject* zone = e.Find("EnvironmentZone");
    ASSERT_NE(zone, nullptr);
    MoveRunner(zone->transform().position() + engine::Vec3(0.f, -1.f, -2.f));
    ASSERT_TRUE(RunUntil([&] { return ui().EnvSelectionPopUp->activeSelf(); }, 3.f));
    coinlume::AdsManager& ads = *coinlume::AdsManager::instance;
    for (const char* button : c.buttons) {
        // A later button exists only once the previous tap has opened its pop-up, and the loading
        // cover or an ad may lie over it, so all three conditions are awaited before each tap.
        ASSERT_TRUE(RunUntil(
            [&] { return !ui().FakeLoading->activeSelf() && !ads.isAdShowing && e.Find(button); }, 40.f))
            << button;
        Tap(button);
    }
    ASSERT_TRUE(RunUntil([&] { return e.activeScene().buildIndex == c.scene; }, 40.f));
    EXPECT_EQ(e.prefs().GetInt(play::keys::ModeIs), c.mode);
    // The default of 2 stands in when the key was not written, so the open-world cases pass
    // whether progression is absent or still at level 1.
    EXPECT_EQ(e.prefs().GetInt(play::keys::LevelProgression, 2), c.progression);
}

// The rooftop choice moves progression on to 3 in mode 1. The two open worlds load scenes 12 and
// 13 in mode 2 and leave progression at 2.
INSTANTIATE_TEST_SUITE_P(
    Choices, LevelLoopSceneryTest,
    ::testing::Values(SceneryCase{"Rooftops", {"RooftopButton"}, 3, 1, 3},
                      SceneryCase{"Bricks", {"OpenWorldButton", "BricksButton"}, 12, 2, 2},
                      SceneryCase{"Industrial", {"OpenWorldButton", "IndustrialButton"}, 13, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
