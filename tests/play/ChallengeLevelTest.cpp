// An open-world challenge level: its countdown fails it once, stands still while the level is
// paused, and stops for good once the last checkpoint is reached; selecting it again starts over.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/present/Text.h"
#include "play/CheckPointTrigger.h"
#include "play/GameManager.h"
#include "play/LevelPopupTimer.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/UIManager.h"

namespace play {
namespace {

// Builds a small scene around one engine: a game manager, the UI objects, a row of inactive levels
// with two checkpoints each, and a player. The raw pointers refer to objects created in e, so they
// are for use only while the world lives.
struct ChallengeWorld {
    engine::Engine e;
    GameManager* game = nullptr;
    UIManager* ui = nullptr;
    std::vector<engine::GameObject*> levels;
    std::vector<LevelTimer*> timers;
    engine::Text* timerText = nullptr;
    engine::CapsuleCollider* player = nullptr;

    explicit ChallengeWorld(int count = 4, float seconds = 10.f) {
        game = &e.CreateObject("GameManager").AddComponent<GameManager>();
        engine::GameObject& canvas = e.CreateObject("Canvas");
        ui = &canvas.AddComponent<UIManager>();
        // The failure panel starts hidden, so finding it active later means that a countdown ran
        // out.
        ui->LevelFailed = &e.CreateObject("LevelFailed", &canvas.transform());
        ui->LevelFailed->SetActive(false);
        ui->ShowTimer = &e.CreateObject("ShowTimer", &canvas.transform());
        timerText = &e.CreateObject("TimerText").AddComponent<engine::Text>();
        for (int k = 0; k < count; ++k) {
            engine::GameObject& level = e.CreateObject("Level");
            // The level is switched off before its components are added, so their fields are
            // filled in before the level is first selected.
            level.SetActive(false);
            auto& stats = level.AddComponent<LevelStats>();
            stats.totalCheckPointCounter = 2;
            auto& timer = level.AddComponent<LevelTimer>();
            timer.levelTime = seconds;
            // The levels share one text, so it shows the time of whichever timer is writing to it.
            timer.timerText = timerText;
            for (int c = 0; c < 2; ++c) {
                engine::GameObject& point = e.CreateObject("CheckPoint", &level.transform());
                point.AddComponent<CheckPointTrigger>();
                stats.checkPoints.emplace_back(&point);
            }
            // Only the first checkpoint gets a next object; the second has none set here and
            // serves as the last.
            stats.checkPoints[0]->GetComponent<CheckPointTrigger>()->nextCheckPointObject =
                stats.checkPoints[1];
            game->levels.emplace_back(&level);
            levels.push_back(&level);
            timers.push_back(&timer);
        }
        engine::GameObject& runner = e.CreateObject("Player");
        runner.tag = "Player";
        player = &runner.AddComponent<engine::CapsuleCollider>();
        e.Tick();
    }
    // Calls the trigger handler directly with the player's collider, so reaching a checkpoint
    // needs neither movement nor a physics step.
    void Reach(int level, int checkpoint) {
        LevelStats* stats = levels[static_cast<size_t>(level)]->GetComponent<LevelStats>();
        stats->checkPoints[static_cast<size_t>(checkpoint)]
            ->GetComponent<CheckPointTrigger>()
            ->OnTriggerEnter(*player);
    }
};

TEST(LevelTimerTest, FormatsMinutesSecondsAndHundredths) {
    // 75.5 s is 1 min, 15 s and 50 hundredths. The three inputs are exact in binary, so rounding
    // cannot blur the last digits.
    EXPECT_EQ(LevelTimer::Format(75.5f), "01:15:50");
    EXPECT_EQ(LevelTimer::Format(0.f), "00:00:00");
    EXPECT_EQ(LevelTimer::Format(9.25f), "00:09:25");
}

TEST(LevelTimerTest, RunsOutOnceLowersTheLevelAndKeepsLevelZero) {
    // Index 3 must drop to 2 after the failure, while 0 has no level below it and must stay 0.
    for (int index : {3, 0}) {
        ChallengeWorld w;
        w.game->i = index;
        w.game->SelectLevel();
        ASSERT_TRUE(w.levels[static_cast<size_t>(index)]->activeSelf());
        double failedAt = -1;
        // Runs one second past the 10 s limit. The check on failedAt keeps the first frame that
        // shows the panel, not a later one.
        while (w.e.time() < 11.0) {
            w.e.Tick();
            if (failedAt < 0 && w.ui->LevelFailed->activeSelf()) failedAt = w.e.time();
        }
        ASSERT_GT(failedAt, 0.0);
        EXPECT_NEAR(failedAt, 10.0, 0.02);
        EXPECT_EQ(w.timerText->text, "00:00:00");
        EXPECT_FALSE(w.levels[static_cast<size_t>(index)]->activeSelf());
        EXPECT_FALSE(w.ui->ShowTimer->activeSelf());
        EXPECT_FALSE(w.game->isLevelSelected);
        EXPECT_EQ(w.game->i, index > 0 ? index - 1 : 0);
        // Once: hiding the panel does not bring it back.
        w.ui->LevelFailed->SetActive(false);
        w.e.RunSeconds(1.f);
        EXPECT_FALSE(w.ui->LevelFailed->activeSelf());
    }
}

TEST(LevelTimerTest, StandsStillWhileTheLevelIsPaused) {
    ChallengeWorld w;
    w.game->SelectLevel();
    w.e.RunSeconds(2.f);
    float left = w.timers[0]->currentTime();
    w.game->PauseGame();
    // 30 s is three times the limit, so a countdown that still ran would have failed the level.
    w.e.RunSeconds(30.f);
    EXPECT_FLOAT_EQ(w.timers[0]->currentTime(), left);
    EXPECT_FALSE(w.ui->LevelFailed->activeSelf());
    w.game->ResumeGame();
    w.e.RunSeconds(1.f);
    EXPECT_LT(w.timers[0]->currentTime(), left);
}

TEST(LevelTimerTest, TheLastCheckpointWinsEvenIfTimeRunsOutBeforeTheWinPopUpAndAReplayStartsOver) {
    // With a 3 s limit, the checkpoints are reached at about 1 s and 2.5 s. The last wait ends
    // near 5 s, past both the limit at 3 s and the win pop-up at about 4.5 s.
    ChallengeWorld w(2, 3.f);
    w.game->SelectLevel();
    w.e.RunSeconds(1.f);
    w.Reach(0, 0);
    w.e.RunSeconds(1.5f);
    w.Reach(0, 1);  // 0.5 s left; the win pop-up comes 2 s later
    w.e.RunSeconds(2.5f);
    EXPECT_FALSE(w.ui->LevelFailed->activeSelf());
    EXPECT_EQ(w.game->i, 1);

    // Winning moved the index on to 1, so it is set back by hand.
    w.game->i = 0;  // the won level again
    w.game->SelectLevel();
    LevelStats* stats = w.levels[0]->GetComponent<LevelStats>();
    // Selecting the level again clears the count and leaves only the first checkpoint active,
    // although both were reached before.
    EXPECT_EQ(stats->checkPointCounterRemaining, 0);
    EXPECT_TRUE(stats->checkPoints[0]->activeSelf());
    EXPECT_FALSE(stats->checkPoints[1]->activeSelf());
    w.Reach(0, 0);
    w.Reach(0, 1);
    w.e.RunSeconds(2.1f);
    EXPECT_EQ(w.game->i, 1);  // won again
}

TEST(LevelPopupTimerTest, InvitesInSlowMotionOnlyWhileNoLevelIsUnderWay) {
    ChallengeWorld w(1);
    engine::GameObject& popup = w.e.CreateObject("Invitation");
    auto& invite = w.e.CreateObject("PopupTimer").AddComponent<LevelPopupTimer>();
    invite.levelPopup = &popup;
    invite.popupInterval = 5.f;
    // The test never hides the pop-up itself; after the first frame it has to be inactive.
    w.e.Tick();
    EXPECT_FALSE(popup.activeSelf());
    w.e.RunSeconds(10.f);  // on the start screen nobody roams yet
    EXPECT_FALSE(popup.activeSelf());
    w.game->StartGame();
    w.game->PauseGame();  // nor in the pause menu
    w.e.RunSeconds(10.f);
    EXPECT_FALSE(popup.activeSelf());
    w.game->ResumeGame();
    w.game->isLevelSelected = true;  // a challenge is being played
    w.e.RunSeconds(10.f);
    EXPECT_FALSE(popup.activeSelf());
    w.game->isLevelSelected = false;
    // No frame has run until now with the game started, unpaused and no level selected, so these
    // 5.1 s are the first that can bring up the invitation.
    w.e.RunSeconds(5.1f);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_FLOAT_EQ(w.e.timeScale(), LevelPopupTimer::kSlowMotion);
    // The open invitation itself counts as a level under way; closing it clears the flag, restores
    // normal speed and refills the timer to 5 s.
    EXPECT_TRUE(w.game->isLevelSelected);
    invite.ClosePopUp();
    EXPECT_FLOAT_EQ(w.e.timeScale(), 1.f);
    EXPECT_FALSE(w.game->isLevelSelected);
    EXPECT_FLOAT_EQ(invite.timer(), 5.f);
}

}  // namespace
}  // namespace play
