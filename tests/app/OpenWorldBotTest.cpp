// The open-world bot plays challenge level 0 of each world through taps and joystick drags alone
// and wins it in time; the won panel then closes to roaming and the next invitation comes within
// the invitation's interval, or leads straight on to the next challenge.
#include <gtest/gtest.h>

#include "app/OpenWorldBot.h"
#include "content/OpenWorldPlayer.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/PlayerScript.h"
#include "monetization/PackageState.h"
#include "play/GameManager.h"
#include "play/LevelPopupTimer.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/UIManager.h"

namespace {

using play::GameManager;
using play::UIManager;

class OpenWorldBotTest : public testing::TestWithParam<const char*> {
protected:
    OpenWorldBotTest() {
        coinlume::ResetPackageState();
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
    }
    ~OpenWorldBotTest() override { coinlume::ResetPackageState(); }

    bool Shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    const engine::GameObject* Child(const engine::Handle<engine::GameObject>& parent, const char* name) {
        engine::Transform* t = parent ? parent->transform().Find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // The bot from the scene's start to its result.
    void PlayChallengeZero() {
        e.LoadSceneImmediate(GetParam());
        app::OpenWorldBot bot(e, GetParam());
        for (int frame = 0; frame < 60 * 400 && !bot.done(); ++frame) {
            bot.BeforeFrame();
            e.Tick();
        }
        ASSERT_TRUE(bot.won()) << bot.ResultLine();
        engine::GameObject& level = *GameManager::Instance->levels[0];
        EXPECT_EQ(bot.reached(), level.GetComponent<play::LevelStats>()->totalCheckPointCounter);
        EXPECT_LT(bot.seconds(), level.GetComponent<play::LevelTimer>()->levelTime);
        EXPECT_EQ(bot.ResultLine().rfind(std::string(GetParam()) + ": challenge level 0 won in ", 0), 0u)
            << bot.ResultLine();
    }

    engine::Engine e;
    engine::LogCapture log;
    openworldtest::Player person{e};
};

TEST_P(OpenWorldBotTest, TheBotWinsChallengeZeroByTapsAndTheWonPanelClosesToTheNextInvitation) {
    PlayChallengeZero();
    if (HasFatalFailure()) return;
    UIManager& ui = *UIManager::Instance;
    GameManager& game = *GameManager::Instance;
    ASSERT_EQ(ui.endGameWindow->name, "LevelCompleteWindow");
    EXPECT_FALSE(game.isLevelSelected);
    EXPECT_EQ(game.i, 1);
    // While the panel is up, no invitation covers it.
    float interval = e.FindObjectOfType<play::LevelPopupTimer>()->popupInterval;
    person.Run(interval + 1.0);
    EXPECT_FALSE(Shown(ui.levelSelectionPopUp));
    ASSERT_TRUE(Shown(ui.endGameWindow));

    person.Tap(Child(ui.endGameWindow, "WonRoamButton"));
    person.Run(0.5);
    EXPECT_FALSE(Shown(ui.endGameWindow));
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui.levelSelectionPopUp); }, interval));
    // This one offers the next level.
    person.Tap(Child(ui.levelSelectionPopUp, "PlayChallengeButton"));
    ASSERT_TRUE(
        person.RunUntil([&] { return game.levels[1]->activeSelf() && !Shown(ui.FakeLoading); }, 30.0));
    EXPECT_TRUE(game.isLevelSelected);
}

TEST_P(OpenWorldBotTest, NextChallengeOnTheWonPanelStartsTheFollowingLevel) {
    PlayChallengeZero();
    if (HasFatalFailure()) return;
    UIManager& ui = *UIManager::Instance;
    GameManager& game = *GameManager::Instance;
    person.Tap(Child(ui.endGameWindow, "NextChallengeButton"));
    ASSERT_TRUE(
        person.RunUntil([&] { return game.levels[1]->activeSelf() && !Shown(ui.FakeLoading); }, 30.0));
    EXPECT_FALSE(Shown(ui.endGameWindow));
    EXPECT_TRUE(Shown(ui.ShowTimer));
    auto* stats = game.levels[1]->GetComponent<play::LevelStats>();
    EXPECT_LT(engine::math::Distance(game.player->transform().position(),
                                     stats->playerTransform->transform().position()),
              0.5f);

    // Out of time there, RETRY plays the same level again, not the one before it.
    auto* countdown = game.levels[1]->GetComponent<play::LevelTimer>();
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui.LevelFailed); }, countdown->levelTime + 1.0));
    EXPECT_EQ(game.i, 0) << "the next invitation would offer the level before";
    person.Tap(Child(ui.LevelFailed, "RetryChallengeButton"));
    ASSERT_TRUE(person.RunUntil([&] { return game.isLevelSelected && !Shown(ui.FakeLoading); }, 30.0));
    EXPECT_TRUE(game.levels[1]->activeSelf());
    EXPECT_FALSE(game.levels[0]->activeSelf());
    EXPECT_EQ(game.i, 1);
}

// The same panels by keys: the won panel opens on NEXT CHALLENGE, the arrow goes to ROAM and Enter
// roams; the next invitation is declined with Escape and the one after it taken with Enter.
TEST_P(OpenWorldBotTest, TheWonPanelAndTheInvitationTakeTheKeys) {
    PlayChallengeZero();
    if (HasFatalFailure()) return;
    UIManager& ui = *UIManager::Instance;
    GameManager& game = *GameManager::Instance;
    person.CloseAds();
    ASSERT_TRUE(Shown(ui.endGameWindow));
    person.Press(SDLK_RIGHT);
    person.Press(SDLK_RETURN);
    person.Run(0.5);
    EXPECT_FALSE(Shown(ui.endGameWindow)) << "ROAM by keys";
    EXPECT_FALSE(game.isLevelSelected);

    float interval = e.FindObjectOfType<play::LevelPopupTimer>()->popupInterval;
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui.levelSelectionPopUp); }, interval + 1.0));
    person.Press(SDLK_ESCAPE);
    person.Run(0.5);
    EXPECT_FALSE(Shown(ui.levelSelectionPopUp)) << "Escape declines";
    EXPECT_FALSE(game.isLevelSelected);
    ASSERT_TRUE(person.RunUntil([&] { return Shown(ui.levelSelectionPopUp); }, interval + 1.0));
    person.Press(SDLK_RETURN);
    ASSERT_TRUE(person.RunUntil([&] { return game.isLevelSelected && !Shown(ui.FakeLoading); }, 30.0))
        << "Enter takes the challenge";
}

INSTANTIATE_TEST_SUITE_P(Worlds, OpenWorldBotTest, testing::Values("bricks", "industrial"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
