// The character zone's offer, zone entries outside the running race, coins and the celebration
// panel.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "gameplay/PlayerScript.h"
#include "play/CoinTrigger.h"
#include "play/DisableAfterSomeTime.h"
#include "play/GameManager.h"
#include "play/ProgressKeys.h"
#include "play/SelectEnv.h"
#include "play/SelectInGamePlayer.h"
#include "play/UIManager.h"

namespace play {
namespace {

TEST(SelectInGamePlayerTest, NeverOffersTheStoredCharacterAndWrapsToOne) {
    struct Case {
        int figures, offer, stored, shown;
    };
    // A free offer is kept: 3 with 11 stored stays 3. An offer equal to the stored character moves
    // on by one, so 4 becomes 5 and 0 becomes 1. From 16 the next index would be 17, past the last
    // figure, and it wraps to 1, not to 0.
    for (Case c : {Case{17, 4, 4, 5}, Case{17, 16, 16, 1}, Case{17, 3, 11, 3}, Case{17, 0, 0, 1}}) {
        engine::Engine e;
        e.prefs().SetInt(keys::ChoosenCharacter, c.stored);
        engine::GameObject& zone = e.CreateObject("Zone");
        // The choice is made on activation, so the zone stays inactive until the offer and all the
        // figures are in place.
        zone.SetActive(false);
        auto& select = zone.AddComponent<SelectInGamePlayer>();
        select.Playerindex = c.offer;
        for (int k = 0; k < c.figures; ++k)
            select.players.emplace_back(&e.CreateObject("Figure", &zone.transform()));
        zone.SetActive(true);
        EXPECT_EQ(select.Playerindex, c.shown) << c.offer << " " << c.stored;
        // The offered figure alone may be visible; the other sixteen must be hidden.
        for (int k = 0; k < c.figures; ++k)
            EXPECT_EQ(select.players[static_cast<size_t>(k)]->activeSelf(), k == c.shown) << k;
    }
}

// A scene with one player, one opponent and the two managers. Tests hand the stored colliders to
// OnTriggerEnter themselves, so no runner has to move into a zone.
struct ZoneWorld {
    engine::Engine e;
    GameManager* game = nullptr;
    UIManager* ui = nullptr;
    engine::Collider* runner = nullptr;
    engine::Collider* opponent = nullptr;

    ZoneWorld() {
        engine::GameObject& p = e.CreateObject("Player");
        p.tag = "Player";
        p.AddComponent<engine::Rigidbody>();
        runner = &p.AddComponent<engine::CapsuleCollider>();
        p.AddComponent<gameplay::PlayerScript>();
        engine::GameObject& o = e.CreateObject("Opponent");
        o.tag = "Enemy";
        opponent = &o.AddComponent<engine::CapsuleCollider>();
        game = &e.CreateObject("GameManager").AddComponent<GameManager>();
        engine::GameObject& canvas = e.CreateObject("Canvas");
        ui = &canvas.AddComponent<UIManager>();
        ui->coinInfo = {};
        // Loops over the addresses of the two fields, so each gets its own hidden pop-up assigned
        // in place.
        for (auto* popUp : {&ui->CharacterSelectionPopUp, &ui->EnvSelectionPopUp}) {
            *popUp = &e.CreateObject("PopUp", &canvas.transform());
            (*popUp)->SetActive(false);
        }
        e.Tick();
    }
};

// Three conditions must hold together: the race has started, it is not paused, and the collider is
// the player's. Each earlier call breaks one of them, and the last call meets all three.
TEST(SelectionZoneTest, AZoneOpensOnlyDuringTheRunningRace) {
    ZoneWorld w;
    auto& zone = w.e.CreateObject("EnvZone").AddComponent<SelectEnv>();
    zone.OnTriggerEnter(*w.runner);  // before the start
    EXPECT_FALSE(w.ui->EnvSelectionPopUp->activeSelf());
    w.game->StartGame();
    w.game->PauseGame();
    zone.OnTriggerEnter(*w.runner);  // behind the pause menu
    EXPECT_FALSE(w.ui->EnvSelectionPopUp->activeSelf());
    w.game->ResumeGame();
    zone.OnTriggerEnter(*w.opponent);
    EXPECT_FALSE(w.ui->EnvSelectionPopUp->activeSelf());
    zone.OnTriggerEnter(*w.runner);
    // Opening the pop-up also pauses the game, sets notShowInt and records the zone in
    // PlayerOnRoad, so these four results belong together.
    EXPECT_TRUE(w.ui->EnvSelectionPopUp->activeSelf());
    EXPECT_TRUE(w.game->gamePaused);
    EXPECT_TRUE(w.ui->notShowInt);
    EXPECT_EQ(w.ui->PlayerOnRoad.get(), &zone.gameObject());
}

TEST(CoinTriggerTest, OnlyThePlayerTakesACoinAndOnlyOnce) {
    ZoneWorld w;
    w.e.prefs().SetInt(keys::Gold, 40);
    engine::GameObject& coin = w.e.CreateObject("Coin");
    coin.transform().SetPosition({0.f, 0.f, 50.f});  // away from the runners
    coin.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    auto& trigger = coin.AddComponent<CoinTrigger>();
    // The coin is out of reach during this tick; an overlap here could take it before the calls
    // below.
    w.e.Tick();
    trigger.OnTriggerEnter(*w.opponent);
    EXPECT_EQ(w.e.prefs().GetInt(keys::Gold), 40);
    // A coin is worth 100. The first call takes the gold from 40 to 140, and the second, on the
    // same coin, must add nothing.
    trigger.OnTriggerEnter(*w.runner);
    trigger.OnTriggerEnter(*w.runner);
    EXPECT_EQ(w.e.prefs().GetInt(keys::Gold), 140);
    // Taking the coin switches its collider off, so physics has nothing left to report for it.
    EXPECT_FALSE(coin.GetComponent<engine::BoxCollider>()->enabled());
}

TEST(DisableAfterSomeTimeTest, ACelebrationHidesItselfAndACompanionFollowsItsPanel) {
    engine::Engine e;
    engine::GameObject& party = e.CreateObject("Confetti");
    party.SetActive(false);
    // With this flag the object hides itself about 6.5 seconds after it is activated; the checks
    // at 6.4 and 6.6 seconds lie on either side.
    party.AddComponent<DisableAfterSomeTime>().confetiPanel = true;
    engine::GameObject& panel = e.CreateObject("Panel");
    panel.SetActive(false);
    engine::GameObject& companion = e.CreateObject("Companion");
    companion.SetActive(false);
    // The companion is shown and hidden together with the panel, so the test never activates it
    // directly.
    panel.AddComponent<DisableAfterSomeTime>().otherPannels = &companion;
    party.SetActive(true);
    panel.SetActive(true);
    EXPECT_TRUE(companion.activeSelf());
    e.RunSeconds(6.4f);
    EXPECT_TRUE(party.activeSelf());
    e.RunSeconds(0.2f);
    EXPECT_FALSE(party.activeSelf());
    // Hidden by hand here: the companion must follow at once, with no frame run in between.
    panel.SetActive(false);
    EXPECT_FALSE(companion.activeSelf());
}

}  // namespace
}  // namespace play
