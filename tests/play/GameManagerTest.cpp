// The level controller dresses the runners, and its pause and resume keep each opponent's speed.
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

// Building the world already dresses the runners and initializes the ads, but nobody may move
// until StartGame.
TEST(GameManagerTest, DressesEveryRunnerAndStartsOnce) {
    LevelWorld w;
    ASSERT_EQ(w.game->enemies.size(), 3u);
    EXPECT_FALSE(w.player->canMove);
    ASSERT_TRUE(w.player->playerAnimator);
    EXPECT_FLOAT_EQ(w.player->playerAnimator->speed, 1.2f);
    for (auto* enemy : w.enemies) {
        ASSERT_TRUE(enemy->playerBody);
        EXPECT_FALSE(enemy->canMove);
        EXPECT_EQ(enemy->playerBody->transform().localScale(), engine::Vec3(0.4f));
    }
    EXPECT_EQ(w.game->inGameAds.initializations(), 1);
    w.game->StartGame();
    EXPECT_TRUE(w.player->canMove);
    EXPECT_TRUE(w.player->playerAnimator->GetBool("CanRun"));
    // Cleared by hand as a marker: a second start that did its work again would set it back to
    // true.
    w.player->canMove = false;
    w.game->StartGame();  // a second start changes nothing
    EXPECT_FALSE(w.player->canMove);
}

TEST(GameManagerTest, PauseAndResumeRestoreEachOpponentsOwnSpeedSkippingRemovedOnes) {
    LevelWorld w;
    w.game->StartGame();
    // Two different speeds, so that values swapped between opponents on resume would show.
    w.enemies[1]->playerAnimator->speed = 1.5f;  // boosted
    w.enemies[2]->playerAnimator->speed = 1.3f;
    w.e.Destroy(w.enemies[0]->gameObject());
    // Lets the removal take effect before the pause goes through the opponents.
    w.e.Tick();
    w.game->PauseGame();
    EXPECT_TRUE(w.game->gamePaused);
    EXPECT_EQ(w.enemies[1]->playerAnimator->speed, 0.f);
    EXPECT_FALSE(w.enemies[2]->canMove);
    EXPECT_EQ(w.enemies[2]->playerRigidbody->constraints(), engine::RigidbodyConstraints::FreezeAll);
    // Speeds are saved by position among the opponents still there. With enemies[0] gone,
    // enemies[1] of this world fills slot 0 with its 1.5, and resume has to count the same way or
    // opponents would get each other's speeds.
    EXPECT_FLOAT_EQ(w.game->enemiesAnimatorSpeed[0], 1.5f);  // counted among the remaining ones
    w.game->ResumeGame();
    EXPECT_FLOAT_EQ(w.enemies[1]->playerAnimator->speed, 1.5f);
    EXPECT_FLOAT_EQ(w.enemies[2]->playerAnimator->speed, 1.3f);
    EXPECT_TRUE(w.enemies[2]->canMove);
    // Back from FreezeAll to FreezeRotation: the body can move again but still can't tip over.
    EXPECT_EQ(w.enemies[2]->playerRigidbody->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_FLOAT_EQ(w.player->playerAnimator->speed, 1.2f);
    EXPECT_FALSE(w.game->gamePaused);
}

}  // namespace
}  // namespace play
