// The level controller's start, end and level choice, as the runners and the open world see them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "play/GameManager.h"
#include "play/LevelWorld.h"

namespace play {
namespace {

TEST(LevelControllerTest, TheStartLetsEveryOpponentRun) {
    LevelWorld w(2);
    for (auto* enemy : w.enemies) {
        ASSERT_TRUE(enemy->playerAnimator);
        // Checked beforehand, so that the true value below can be credited to StartGame.
        EXPECT_FALSE(enemy->playerAnimator->GetBool(gameplay::runner_animation::CanRun));
    }
    w.game->StartGame();
    for (auto* enemy : w.enemies) {
        EXPECT_TRUE(enemy->canMove);
        EXPECT_TRUE(enemy->playerAnimator->GetBool(gameplay::runner_animation::CanRun));
    }
}

TEST(LevelControllerTest, TheEndStopsThePlayersBodyASecondLater) {
    LevelWorld w(2);
    w.game->StartGame();
    w.game->EndGame();
    EXPECT_TRUE(w.game->gameEnded);
    // 0.9 s and then 1.1 s after the end bracket the 1 s delay: the game counts as ended at once,
    // but the body stays under physics until the delay is over.
    w.e.RunSeconds(0.9f);
    EXPECT_FALSE(w.player->playerRigidbody->isKinematic());
    w.e.RunSeconds(0.2f);
    EXPECT_TRUE(w.player->playerRigidbody->isKinematic());
    EXPECT_FALSE(w.player->canMove);
    EXPECT_EQ(w.player->playerAnimator->speed, 0.f);
}

TEST(LevelControllerTest, AnOpenWorldLevelOutOfRangeWrapsToTheFirst) {
    struct Case {
        // With three levels, 0 to 2 are in range and anything else goes to the first. This is no
        // modulo: 7 % 3 would give 1, but 0 is expected, and -1 leads to the first level, not the
        // last.
        int index, shown;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {-1, 0}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A new world for each case, so no level is still on from the case before.
        LevelWorld w(2);
        std::vector<engine::GameObject*> levels;
        for (int k = 0; k < 3; ++k) {
            levels.push_back(&w.e.CreateObject("Level"));
            levels.back()->SetActive(false);
            w.game->levels.emplace_back(levels.back());
        }
        // Starts in slow motion to show that selecting a level puts the time scale back to 1.
        w.e.SetTimeScale(0.3f);
        w.game->i = c.index;
        w.game->SelectLevel();
        // The controller corrects i itself, so later code can index the levels with it.
        EXPECT_EQ(w.game->i, c.shown);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(levels[static_cast<size_t>(k)]->activeSelf(), k == c.shown) << k;
        EXPECT_TRUE(w.game->isLevelSelected);
        EXPECT_EQ(w.e.timeScale(), 1.f);
    }
}

}  // namespace
}  // namespace play
