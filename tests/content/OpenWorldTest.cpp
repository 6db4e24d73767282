// The open worlds' challenge levels: the invitation while roaming, the placement at the selected
// level, the countdown's failure, and the checkpoint chain's order.
#include <gtest/gtest.h>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Button.h"
#include "engine/present/Renderer.h"
#include "gameplay/PlayerScript.h"
#include "play/CheckPointTrigger.h"
#include "play/CoinTrigger.h"
#include "play/GameManager.h"
#include "play/LevelPopupTimer.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"

namespace {

// Each test starts in the industrial open world with the race already started through the game
// manager, without going through the start screen. From there a test either picks a challenge
// level by setting the manager's index and calling SelectLevel(), or moves the player into a
// trigger and lets the engine run. The results are read from the level objects, the UI manager's
// panels and the preference store.
class OpenWorldTest : public testing::Test {
protected:
    void SetUp() override {
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
        e.LoadSceneImmediate("industrial");
        e.Tick();
        game = play::GameManager::Instance;
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the manager without checking it again.
        ASSERT_NE(game, nullptr);
        game->StartGame();
    }
    // Runs whole ticks until the engine's clock has advanced by at least this much, so it can
    // overshoot by part of a frame; the tests keep a margin around their deadlines.
    void RunFor(double seconds) {
        double until = e.time() + seconds;
        while (e.time() < until) e.Tick();
    }
    engine::Engine e;
    play::GameManager* game = nullptr;
};

TEST_F(OpenWorldTest, FiveChallengeLevelsEachAChainShowingOneCheckpointAtATime) {
    ASSERT_GE(game->levels.size(), 5u);
    for (auto& level : game->levels) {
        ASSERT_TRUE(level);
        EXPECT_FALSE(level->activeSelf()) << level->name << " waits to be selected";
        auto* stats = level->GetComponent<play::LevelStats>();
        ASSERT_NE(stats, nullptr);
        EXPECT_GE(stats->totalCheckPointCounter, 4);
        // The levels are still inactive here, so inactive triggers have to be counted too. The
        // counter must match the number of checkpoints in the chain.
        EXPECT_EQ(level->GetComponentsInChildren<play::CheckPointTrigger>(/*includeInactive=*/true).size(),
                  static_cast<size_t>(stats->totalCheckPointCounter));
    }
    game->i = 2;
    game->SelectLevel();
    // This search leaves out inactive objects, so it counts the checkpoints on show, not the whole
    // chain.
    EXPECT_EQ(e.FindObjectsOfType<play::CheckPointTrigger>().size(), 1u)
        << "only the first of the chain shows";
    auto* stats = game->levels[2]->GetComponent<play::LevelStats>();
    // Selecting a level also moves the player to that level's own start point.
    EXPECT_LT(engine::math::Distance(game->player->transform().position(),
                                     stats->playerTransform->transform().position()),
              0.01f);
}

TEST_F(OpenWorldTest, TheInvitationSlowsTheGameAndItsPlayButtonStartsTheLevel) {
    auto* invitation = e.FindObjectOfType<play::LevelPopupTimer>();
    ASSERT_NE(invitation, nullptr);
    EXPECT_FALSE(invitation->levelPopup->activeSelf());
    RunFor(invitation->popupInterval + 0.5);
    ASSERT_TRUE(invitation->levelPopup->activeSelf());
    EXPECT_FLOAT_EQ(e.timeScale(), play::LevelPopupTimer::kSlowMotion);
    // The level counts as selected as soon as the invitation is up, before the player has pressed
    // Play.
    EXPECT_TRUE(game->isLevelSelected);
    engine::Transform* play = invitation->levelPopup->transform().Find("PlayButton");
    ASSERT_NE(play, nullptr);
    play->gameObject().GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(invitation->levelPopup->activeSelf());
    EXPECT_FLOAT_EQ(e.timeScale(), 1.f);
    // The index was left alone, so the invitation starts the first level.
    EXPECT_TRUE(game->levels[0]->activeSelf());
    EXPECT_TRUE(play::UIManager::Instance->ShowTimer->activeSelf());
}

TEST_F(OpenWorldTest, ALevelNotFinishedInTimeFailsAndTheNextSelectionGoesBackOne) {
    game->i = 1;
    game->SelectLevel();
    auto* countdown = game->levels[1]->GetComponent<play::LevelTimer>();
    ASSERT_NE(countdown, nullptr);
    // Stops one second short of the deadline; the two seconds run below then end about one second
    // past it.
    RunFor(countdown->levelTime - 1.0);
    EXPECT_TRUE(game->levels[1]->activeSelf());
    EXPECT_FALSE(play::UIManager::Instance->LevelFailed->activeSelf());
    RunFor(2.0);
    EXPECT_TRUE(countdown->isLevelFailed());
    EXPECT_FALSE(game->levels[1]->activeSelf());
    EXPECT_TRUE(play::UIManager::Instance->LevelFailed->activeSelf());
    EXPECT_FALSE(play::UIManager::Instance->ShowTimer->activeSelf());
    EXPECT_FALSE(game->isLevelSelected);
    // The failure moves the index from 1 back to 0.
    EXPECT_EQ(game->i, 0);
    // Selected again, the level that failed starts over with its full time.
    game->i = 1;
    game->SelectLevel();
    // No tick runs between the selection and this check, so the countdown must hold its full time
    // exactly.
    EXPECT_FLOAT_EQ(countdown->currentTime(), countdown->levelTime);
    EXPECT_FALSE(countdown->isLevelFailed());
}

TEST_F(OpenWorldTest, ACoinIsTakenOnceForAHundredGold) {
    auto coins = e.FindObjectsOfType<play::CoinTrigger>();
    ASSERT_GE(coins.size(), 10u);
    play::CoinTrigger& coin = *coins.front();
    int gold = e.prefs().GetInt(play::keys::Gold);
    // The player is put on the coin twice and moved 5 units away after each visit, so the second
    // visit enters the trigger afresh and must pay nothing.
    for (int visit = 0; visit < 2; ++visit) {
        game->player->transform().SetPosition(coin.transform().position());
        // Stops the runner so that speed from before the move does not carry it off the coin.
        if (game->player->playerRigidbody) game->player->playerRigidbody->SetVelocity(engine::Vec3(0.f));
        RunFor(0.2);
        game->player->transform().SetPosition(coin.transform().position() + engine::Vec3(0.f, 0.f, 5.f));
        RunFor(0.2);
    }
    EXPECT_EQ(e.prefs().GetInt(play::keys::Gold), gold + play::CoinTrigger::kCoinGold);
    // A taken coin stays in the scene with its renderer switched off, which is why the reference
    // is still usable here.
    EXPECT_FALSE(coin.gameObject().GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(OpenWorldTest, TheEnvironmentZoneLeadsBackToTheRoofsTheProgressionPointsAt) {
    // The progression stores a scene's build index, so the zone's target can be compared with it
    // directly.
    e.prefs().SetInt(play::keys::LevelProgression, play::scenes::LevelScene(4));
    engine::GameObject* zone = e.Find("EnvironmentZone");
    ASSERT_NE(zone, nullptr);
    game->player->transform().SetPosition(zone->transform().position());
    // Allows up to 30 frames for the trigger and the scene change and stops as soon as the scene
    // differs; if nothing happens, the check below fails.
    for (int frame = 0; frame < 30 && e.activeScene().buildIndex == play::scenes::OpenWorldIndustrial;
         ++frame)
        e.Tick();
    EXPECT_EQ(e.activeScene().buildIndex, play::scenes::LevelScene(4));
}

}  // namespace
