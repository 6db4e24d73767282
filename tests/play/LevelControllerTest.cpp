// The level controller's start, end and level choice, as the runners and the open world see them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "play/GameManager.h"

namespace play {
namespace {

// A player and two opponents under one parent, dressed by the controller from plain models.
struct RaceWorld {
    engine::Engine e;
    GameManager* game = nullptr;
    gameplay::PlayerScript* player = nullptr;
    std::vector<gameplay::Enemy*> enemies;

    RaceWorld() {
        engine::GameObject& runners = e.CreateObject("Runners");
        engine::GameObject& p = e.CreateObject("Player", &runners.transform());
        p.tag = "Player";
        p.AddComponent<engine::Rigidbody>();
        player = &p.AddComponent<gameplay::PlayerScript>();
        for (int k = 0; k < 2; ++k) {
            engine::GameObject& o = e.CreateObject("Opponent", &runners.transform());
            o.tag = "Enemy";
            o.AddComponent<engine::Rigidbody>();
            enemies.push_back(&o.AddComponent<gameplay::Enemy>());
        }
        game = &e.CreateObject("GameManager").AddComponent<GameManager>();
        game->allPlayersTransform = &runners;
        for (int k = 0; k < 17; ++k)
            game->availableModels.emplace_back(
                [](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
                    engine::GameObject& m = en.CreateObject("Model", parent);
                    m.AddComponent<engine::Animator>().SetController(
                        gameplay::runner_animation::RunnerController());
                    return m;
                });
        e.Tick();
    }
};

TEST(LevelControllerTest, TheStartLetsEveryOpponentRun) {
    RaceWorld w;
    for (auto* enemy : w.enemies) {
        ASSERT_TRUE(enemy->playerAnimator);
        EXPECT_FALSE(enemy->playerAnimator->GetBool(gameplay::runner_animation::CanRun));
    }
    w.game->StartGame();
    for (auto* enemy : w.enemies) {
        EXPECT_TRUE(enemy->canMove);
        EXPECT_TRUE(enemy->playerAnimator->GetBool(gameplay::runner_animation::CanRun));
    }
}

TEST(LevelControllerTest, TheEndStopsThePlayersBodyASecondLater) {
    RaceWorld w;
    w.game->StartGame();
    w.game->EndGame();
    EXPECT_TRUE(w.game->gameEnded);
    w.e.RunSeconds(0.9f);
    EXPECT_FALSE(w.player->playerRigidbody->isKinematic());
    w.e.RunSeconds(0.2f);
    EXPECT_TRUE(w.player->playerRigidbody->isKinematic());
    EXPECT_FALSE(w.player->canMove);
    EXPECT_EQ(w.player->playerAnimator->speed, 0.f);
}

TEST(LevelControllerTest, AnOpenWorldLevelOutOfRangeWrapsToTheFirst) {
    struct Case {
        int index, shown;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {-1, 0}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RaceWorld w;
        std::vector<engine::GameObject*> levels;
        for (int k = 0; k < 3; ++k) {
            levels.push_back(&w.e.CreateObject("Level"));
            levels.back()->SetActive(false);
            w.game->levels.emplace_back(levels.back());
        }
        w.e.SetTimeScale(0.3f);
        w.game->i = c.index;
        w.game->SelectLevel();
        EXPECT_EQ(w.game->i, c.shown);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(levels[static_cast<size_t>(k)]->activeSelf(), k == c.shown) << k;
        EXPECT_TRUE(w.game->isLevelSelected);
        EXPECT_EQ(w.e.timeScale(), 1.f);
    }
}

}  // namespace
}  // namespace play
