// Which character each runner of a race wears, as the scene shows it (the character built under
// each runner's model): never the player's on an opponent, never one character on two runners, on
// every course, after a retry and after the player takes another character in a zone.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/RectTransform.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "play/GameManager.h"
#include "play/ProgressKeys.h"
#include "play/SelectInGamePlayer.h"
#include "play/UIManager.h"

namespace {

using play::GameManager;
using play::UIManager;

class RaceOutfitsTest : public ::testing::Test {
protected:
    RaceOutfitsTest() {
        coinlume::ResetPackageState();
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
    }
    ~RaceOutfitsTest() override { coinlume::ResetPackageState(); }

    GameManager& game() { return *GameManager::Instance; }
    UIManager& ui() { return *UIManager::Instance; }

    static std::string Outfit(const engine::GameObject* model) {
        if (!model || model->transform().children().empty()) return "<none>";
        return model->transform().children()[0]->gameObject().name;
    }
    std::string PlayerOutfit() { return Outfit(game().spawnedModel.get()); }
    std::vector<std::string> OpponentOutfits() {
        std::vector<std::string> outfits;
        for (const auto& enemy : game().enemies)
            outfits.push_back(Outfit(enemy ? enemy->playerBody.get() : nullptr));
        return outfits;
    }
    // Every runner in a character of its own.
    void ExpectDistinctOutfits(const std::string& when) {
        SCOPED_TRACE(when);
        std::string player = PlayerOutfit();
        EXPECT_NE(player, "<none>");
        std::vector<std::string> opponents = OpponentOutfits();
        EXPECT_FALSE(opponents.empty());
        std::set<std::string> seen{player};
        for (const std::string& outfit : opponents) {
            EXPECT_NE(outfit, "<none>");
            EXPECT_NE(outfit, player) << "an opponent wears the player's character";
            EXPECT_TRUE(seen.insert(outfit).second) << outfit << " is worn twice";
        }
    }

    void Tap(const engine::GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name;
        engine::Vec2 at = button->GetComponent<engine::RectTransform>()->GetWorldRect().center();
        e.input().QueuePointer({1, engine::PointerPhase::Down, at});
        e.input().QueuePointer({1, engine::PointerPhase::Up, at});
        e.Tick();
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        double until = e.time() + seconds;
        while (!done() && e.time() < until) e.Tick();
        return done();
    }
    bool Usable(const char* name) {
        engine::GameObject* o = e.Find(name);
        return o && o->activeInHierarchy();
    }

    engine::Engine e;
    engine::LogCapture log;
};

TEST_F(RaceOutfitsTest, EveryCourseDressesEachRunnerInACharacterOfItsOwnAndARetryDoesToo) {
    const int stored[] = {0, 11, 16, 5};
    for (int level = 1; level <= play::scenes::LevelCount; ++level) {
        int character = stored[level % 4];
        e.prefs().SetInt(play::keys::ChoosenCharacter, character);
        e.LoadSceneImmediate(play::scenes::LevelScene(level));
        e.Tick();
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_EQ(game().playerModel, character);
        ExpectDistinctOutfits("level " + std::to_string(level));
    }

    // Level 2 again from its pause menu's restart, as a player retries: the new dressing keeps to it.
    e.prefs().SetInt(play::keys::ChoosenCharacter, 11);
    e.LoadSceneImmediate(play::scenes::LevelScene(2));
    e.RunSeconds(15.f);  // the ads package starts and loads
    Tap(ui().gameStartButton.get());
    Tap(ui().StartBtn.get());
    e.RunSeconds(1.f);
    for (int retry = 0; retry < 3; ++retry) {
        const GameManager* before = GameManager::Instance;
        e.input().QueueKeyDown(engine::Key::Back);
        ASSERT_TRUE(RunUntil([&] { return Usable("RestartButton"); }, 40.f));
        Tap(e.Find("RestartButton"));
        ASSERT_TRUE(RunUntil([&] { return GameManager::Instance && GameManager::Instance != before; }, 40.f));
        e.Tick();
        ExpectDistinctOutfits("retry " + std::to_string(retry + 1));
        Tap(ui().gameStartButton.get());
        Tap(ui().StartBtn.get());
        e.RunSeconds(1.f);
    }
}

// The zone offers a character an opponent wears; once the player takes it, that opponent wears the
// character the player left.
TEST_F(RaceOutfitsTest, TakingAnOpponentsCharacterInAZoneGivesThatOpponentThePlayersOld) {
    e.prefs().SetInt(play::keys::ChoosenCharacter, 11);
    e.LoadSceneImmediate(play::scenes::LevelScene(1));
    e.RunSeconds(15.f);
    ASSERT_NE(coinlume::AdsManager::instance, nullptr);
    // Reload the course until an opponent is dressed in the zone's offer (the dressing draws from the
    // level's random stream, which runs on between loads).
    size_t wearer = 0;
    int offer = -1;
    bool found = false;
    for (int load = 0; load < 30 && !found; ++load) {
        if (load > 0) {
            e.LoadSceneImmediate(play::scenes::LevelScene(1));
            e.Tick();
        }
        const auto* zone = e.FindObjectOfType<play::SelectInGamePlayer>();
        ASSERT_NE(zone, nullptr);
        offer = zone->Playerindex;
        for (size_t k = 0; k < game().enemyModels.size(); ++k)
            if (game().enemyModels[k] == offer) {
                wearer = k;
                found = true;
            }
    }
    ASSERT_TRUE(found);
    std::string oldOutfit = PlayerOutfit();
    std::string offered = OpponentOutfits()[wearer];

    Tap(ui().gameStartButton.get());
    Tap(ui().StartBtn.get());
    e.RunSeconds(0.5f);
    engine::GameObject* zone = e.Find("CharacterZone");
    ASSERT_NE(zone, nullptr);
    gameplay::PlayerScript& runner = *game().player;
    runner.transform().SetPosition(zone->transform().position() + engine::Vec3(0.f, -1.f, -2.f));
    if (runner.playerRigidbody) runner.playerRigidbody->SetVelocity(engine::Vec3(0.f));
    ASSERT_TRUE(RunUntil([&] { return ui().CharacterSelectionPopUp->activeSelf(); }, 3.f));
    ASSERT_EQ(ui().characterIndex, offer);
    ASSERT_TRUE(RunUntil(
        [&] { return !ui().FakeLoading->activeSelf() && !coinlume::AdsManager::instance->isAdShowing; },
        30.f));
    Tap(e.Find("WatchCharacterButton"));
    ASSERT_TRUE(RunUntil([&] { return !ui().CharacterSelectionPopUp->activeSelf(); }, 40.f));

    EXPECT_EQ(PlayerOutfit(), offered);
    EXPECT_EQ(OpponentOutfits()[wearer], oldOutfit);
    ExpectDistinctOutfits("after the switch");
    // The re-dressed opponent runs on with the field.
    e.RunSeconds(1.f);
    const gameplay::Enemy& opponent = *game().enemies[wearer];
    EXPECT_GT(opponent.playerAnimator->speed, 0.f);
    EXPECT_TRUE(opponent.playerAnimator->GetBool("CanRun"));
}

}  // namespace
