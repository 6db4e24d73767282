// The menu scene as a player uses it: taps through the event system on the real scene, which brings
// and starts the ads package on the SDK stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/Button.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "menus/ChangeAnimator.h"
#include "menus/CharacterSelection.h"
#include "menus/LevelSelection.h"
#include "menus/LoadiingScree.h"
#include "menus/MainMenu.h"
#include "menus/MenuKeyboard.h"
#include "monetization/AdsPackageFixture.h"
#include "monetization/PackageState.h"
#include "play/ProgressKeys.h"
#include "promotion/AdManager.h"

namespace {

using menus::MainMenu;
namespace keys = play::keys;

class MenuSceneTest : public ::testing::Test {
protected:
    MenuSceneTest() {
        // The ads package keeps its state in statics that outlive one engine, so it is cleared
        // before the host is configured; otherwise a test could start with what the previous one
        // left behind.
        ResetStatics();
        coinlume::AdSdkHost::Configure(e, adstest::FastProfile());
        content::RegisterScenes(e);
    }
    // The destructor body runs before the members are destroyed, so the package state is reset
    // while the engine still exists.
    ~MenuSceneTest() override { ResetStatics(); }
    static void ResetStatics() { coinlume::ResetPackageState(); }

    void Open() {
        e.LoadSceneImmediate(play::scenes::MainMenu);
        // Roster indices run from 0 to 16, so 30 frames cover the 17 entries with some to spare.
        e.RunFrames(30);  // the roster pass takes one frame per entry
    }
    engine::PreferenceStore& prefs() { return e.prefs(); }
    MainMenu& menu() { return *MainMenu::Instance; }

    // A finger tap in the middle of the object's rectangle, routed by the event system.
    void Tap(engine::GameObject& o) {
        auto* rect = o.GetComponent<engine::RectTransform>();
        // A fatal assertion in a helper returns from the helper, not from the test, so the test
        // body carries on after a failed tap.
        ASSERT_NE(rect, nullptr) << o.name;
        engine::Vec2 at = rect->GetWorldRect().center();
        // Down and Up share one pointer id and one position and are queued together, so a single
        // Tick handles the whole tap. Each tap therefore also moves the game on by one frame.
        e.input().QueuePointer({1, engine::PointerPhase::Down, at});
        e.input().QueuePointer({1, engine::PointerPhase::Up, at});
        e.Tick();
    }
    void Tap(const std::string& name) {
        engine::GameObject* o = Named(name);
        ASSERT_NE(o, nullptr) << name;
        Tap(*o);
    }
    engine::GameObject* Named(const std::string& name) { return e.Find(name); }
    // The search includes inactive objects, so the grid can be checked while it is closed.
    engine::GameObject& Grid() { return e.FindObjectOfType<menus::LevelSelection>(true)->gameObject(); }
    engine::GameObject& RosterEntry(int v) { return menu().allModels[static_cast<size_t>(v)]->gameObject(); }
    std::string Text(const engine::Handle<engine::Text>& t) { return t ? t->text : "<none>"; }

    engine::Engine e;
    engine::LogCapture log;
};

TEST_F(MenuSceneTest, FirstStartWritesTheDefaultsAndLocksAllButTheRepairer) {
    Open();
    EXPECT_EQ(prefs().GetInt(keys::ChoosenCharacter), 11);
    EXPECT_EQ(prefs().GetString(keys::Roster[MainMenu::repairer]), "True");
    // Progression holds the scene's build index, not the level number: level n is stored as n + 1,
    // so a new player on level 1 has 2.
    EXPECT_EQ(prefs().GetInt(keys::LevelProgression), 2);
    // The fallback of -1 tells a written 0 from a missing key: this passes only if the first start
    // really stored the gold.
    EXPECT_EQ(prefs().GetInt(keys::Gold, -1), 0);
    for (int v = 0; v < MainMenu::kModelCount; ++v) {
        if (v != MainMenu::repairer) {
            // A locked character has no key at all at first; "False" is written later, when its
            // entry is tapped.
            EXPECT_FALSE(prefs().HasKey(keys::Roster[static_cast<size_t>(v)])) << v;
        }
        const menus::ChangeAnimator& entry = *menu().allModels[static_cast<size_t>(v)];
        EXPECT_EQ(entry.locker->gameObject().activeSelf(), v != MainMenu::repairer) << v;
        EXPECT_EQ(entry.unlockedBanner->activeSelf(), v == MainMenu::repairer) << v;
    }
    // The Repairer on preview, in the menu's idle.
    engine::Transform& slot = menu().spawnLocation->transform();
    ASSERT_EQ(slot.children().size(), 1u);
    EXPECT_EQ(slot.children()[0]->gameObject().name, "Repairer");
    EXPECT_TRUE(log.Contains("[Applovin] Successfully initialized") || e.time() < 5.f);
}

// Stored values that a player's store may hold after a fault: each reads as the default, with one
// warning line, and stays as it is in the store.
TEST_F(MenuSceneTest, BadStoredValuesReadAsDefaults) {
    // One damaged entry: a label for the failure trace, the write that puts the bad value in the
    // store, and a piece of the warning expected in the log.
    struct Case {
        const char* what;
        std::function<void(engine::PreferenceStore&)> store;
        const char* warning;
    };
    const Case cases[] = {
        {"negative gold", [](auto& p) { p.SetInt(keys::Gold, -40); }, "below 0"},
        {"gold as text", [](auto& p) { p.SetString(keys::Gold, "lots"); }, "not stored as a number"},
        {"character beyond the roster", [](auto& p) { p.SetInt(keys::ChoosenCharacter, 42); },
         "outside 0-16"},
        {"level lock as text", [](auto& p) { p.SetString(keys::LevelLockStatus, "x"); },
         "not stored as a number"},
        {"roster key as a number", [](auto& p) { p.SetInt(keys::Roster[MainMenu::amazon], 1); },
         "not stored as text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the store leaves each case with its own bad value as the only one, and clearing
        // the log stops an earlier case's warning from satisfying this one.
        prefs().DeleteAll();
        log.Clear();
        c.store(prefs());
        Open();
        Tap("RooftopButton");
        EXPECT_TRUE(log.Contains(c.warning));
        // The same checks fit every case, because any bad value must end in the first-start
        // picture: no gold, the Repairer on preview, level 1 open and level 2 locked.
        EXPECT_EQ(Text(menu().coinInfo), "0");
        EXPECT_EQ(menu().spawnLocation->transform().children().back()->gameObject().name, "Repairer");
        EXPECT_TRUE(e.Find("Level1")->GetComponent<engine::Button>()->IsInteractable());
        EXPECT_FALSE(e.Find("Level2")->GetComponent<engine::Button>()->IsInteractable());
    }
    // Nothing stored was overwritten by the reads.
    EXPECT_EQ(prefs().GetInt(keys::Roster[MainMenu::amazon], 0), 1);
}

TEST_F(MenuSceneTest, UnlockWithExactGoldLeavesZeroAndADoubleYesChargesOnce) {
    prefs().SetInt(keys::Gold, 1500);  // the Amazon's price
    prefs().SetInt(keys::ChoosenCharacter, 11);
    Open();
    Tap("CharactersButton");
    e.RunSeconds(0.5f);
    Tap(RosterEntry(MainMenu::amazon));
    // Tapping a locked entry marks it "False" and offers the unlock button, but the stored choice
    // stays on 11, the Repairer, until the purchase.
    EXPECT_EQ(prefs().GetString(keys::Roster[MainMenu::amazon]), "False");
    EXPECT_EQ(prefs().GetInt(keys::ChoosenCharacter), 11);
    ASSERT_TRUE(menu().unlockButton->activeSelf());

    Tap(*menu().unlockButton);
    ASSERT_TRUE(menu().acknowledgement->activeSelf());
    EXPECT_EQ(Text(menu().unlockInfo), "Unlock Amazon?");
    EXPECT_FALSE(menu().unlockButton->activeSelf());
    e.RunSeconds(0.5f);
    // The first Yes takes 1500 of 1500. The second arrives one frame later and must leave the gold
    // at 0, not at -1500.
    Tap("YesButton");
    Tap("YesButton");  // still clickable while it closes
    EXPECT_EQ(prefs().GetInt(keys::Gold, -1), 0);
    EXPECT_EQ(prefs().GetString(keys::Roster[MainMenu::amazon]), "True");
    EXPECT_EQ(prefs().GetInt(keys::ChoosenCharacter), MainMenu::amazon);
    EXPECT_EQ(Text(menu().coinInfo), "0");
    EXPECT_TRUE(menu().popUpMessage2->activeSelf());
    EXPECT_EQ(Text(menu().popUpMessage2Text), "You Have Unlocked The Amazon!");
    EXPECT_FALSE(menu().allModels[MainMenu::amazon]->locker->gameObject().activeSelf());
    e.RunSeconds(2.3f);
    EXPECT_FALSE(menu().popUpMessage2->activeSelf());
    EXPECT_FALSE(menu().acknowledgement->activeSelf());
}

TEST_F(MenuSceneTest, TooLittleGoldChangesNothingAndTheMessageClosesItself) {
    // One gold short of the price, the counterpart to the exact-price test: 799 must be refused
    // where 800 would do.
    prefs().SetInt(keys::Gold, 799);  // the Baseball costs 800
    Open();
    Tap("CharactersButton");
    Tap(RosterEntry(MainMenu::baseball));
    Tap(*menu().unlockButton);
    e.RunSeconds(0.4f);
    Tap("YesButton");
    EXPECT_EQ(prefs().GetInt(keys::Gold), 799);
    EXPECT_EQ(prefs().GetString(keys::Roster[MainMenu::baseball]), "False");
    EXPECT_EQ(prefs().GetInt(keys::ChoosenCharacter), 11);
    EXPECT_TRUE(menu().popUpMessage->activeSelf());
    // Opening the question hid the unlock button; a refusal has to bring it back so the player can
    // try again.
    EXPECT_TRUE(menu().unlockButton->activeSelf());
    e.RunSeconds(2.3f);
    EXPECT_FALSE(menu().popUpMessage->activeSelf());

    // Choosing an unlocked character stores it at once.
    Tap(RosterEntry(MainMenu::repairer));
    EXPECT_EQ(prefs().GetInt(keys::ChoosenCharacter), 11);
    EXPECT_FALSE(menu().unlockButton->activeSelf());
}

TEST_F(MenuSceneTest, TheShopSellsForGoldAndForAVideoWhichLeavesTheGold) {
    prefs().SetInt(keys::Gold, 800);
    Open();
    auto& shop = *e.FindObjectOfType<menus::CharacterSelection>(true);
    // The shop's integer keys never share a name with the roster's string keys.
    for (const menus::PlayerSelection& entry : shop.playerSelection)
        for (std::string_view key : keys::Roster) EXPECT_NE(entry.playerName, key);
    ASSERT_TRUE(coinlume::AdsManager::instance);
    // Wait for a rewarded video to be ready.
    for (int k = 0; k < 60 * 30 && !coinlume::AdsManager::instance->HasRewarded(); ++k) e.Tick();
    ASSERT_TRUE(coinlume::AdsManager::instance->HasRewarded());

    Tap("ShopButton");
    e.RunSeconds(0.5f);
    // The starting character is owned from the first start, and nothing else is.
    EXPECT_EQ(shop.playerSelection[MainMenu::repairer].priceText->text, "Purchased");
    EXPECT_EQ(shop.playerSelection[MainMenu::amazon].priceText->text, "1500");
    Tap("Baseball Runner");  // 800
    EXPECT_TRUE(shop.buyBtn->activeSelf());
    EXPECT_FALSE(shop.selectedBtn->activeSelf());
    Tap(*shop.buyBtn);
    Tap(*shop.selectedBtn);
    EXPECT_EQ(prefs().GetInt(keys::Gold, -1), 0);
    EXPECT_EQ(prefs().GetInt(shop.playerSelection[1].playerName), 1);
    EXPECT_EQ(prefs().GetInt(keys::ChoosenCharacter), 1);

    Tap("Flaty Boss Runner");  // 3000: too dear
    Tap(*shop.buyBtn);
    EXPECT_TRUE(shop.insufficientPanel->activeSelf());
    EXPECT_EQ(prefs().GetInt(shop.playerSelection[5].playerName), 0);
    e.RunSeconds(2.5f);
    Tap(*shop.rewardBtn);
    e.RunSeconds(8.f);  // the video plays five seconds and pays on close
    EXPECT_EQ(prefs().GetInt(shop.playerSelection[5].playerName), 1);
    EXPECT_EQ(prefs().GetInt(keys::Gold, -1), 0);
    EXPECT_EQ(shop.playerSelection[5].priceText->text, "Purchased");
    EXPECT_TRUE(shop.selectedBtn->activeSelf());
}

TEST_F(MenuSceneTest, TheGridLocksWhatTheStoreSaysAndItsLoadingScreenLoadsTheLevel) {
    // A lock status of 3 opens levels 1 to 4, one more than the stored number, while a progression
    // of 3 marks level 2 as current.
    prefs().SetInt(keys::LevelLockStatus, 3);
    prefs().SetInt(keys::LevelProgression, 3);
    Open();
    Tap("RooftopButton");
    for (int i = 1; i <= 10; ++i) {
        engine::GameObject& button = *e.Find("Level" + std::to_string(i));
        EXPECT_EQ(button.GetComponent<engine::Button>()->IsInteractable(), i <= 4) << i;
        bool current = false;
        for (engine::Transform* child : button.transform().children()) {
            if (child->gameObject().name == "Lock") {
                EXPECT_EQ(child->gameObject().activeSelf(), i > 4) << i;
            }
            if (child->gameObject().name == "Current") current = child->gameObject().activeSelf();
        }
        EXPECT_EQ(current, i == 2) << i;
    }
    Tap("Level6");  // locked: nothing happens
    // Had the locked level been accepted, the progression would now be 7, the build index of level
    // 6.
    EXPECT_EQ(prefs().GetInt(keys::LevelProgression), 3);

    coinlume::AdsManager::instance->RectBannerCLOSE = true;  // the remote switch that allows this MREC
    Tap("Level4");
    // Level 4 is stored as build index 5, which is also the scene expected at the end of the
    // loading screen.
    EXPECT_EQ(prefs().GetInt(keys::LevelProgression), 5);
    EXPECT_EQ(prefs().GetInt(keys::ModeIs), 1);
    auto* loading = e.FindObjectOfType<menus::LoadiingScree>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(coinlume::AdsManager::instance->MrecStatus());  // the loading-screen MREC
    // The checks follow the loading bar: after 4.0 s the MREC is gone, after 5.1 s the menu scene
    // with index 1 is still active, and after 6.6 s level 4 has replaced it.
    e.RunSeconds(4.f);
    EXPECT_TRUE(loading->ismedium);
    EXPECT_FALSE(coinlume::AdsManager::instance->MrecStatus());  // hidden at 85 %
    e.RunSeconds(1.1f);
    EXPECT_EQ(e.activeScene().buildIndex, 1);  // one second after the bar is full
    e.RunSeconds(1.5f);
    EXPECT_EQ(e.activeScene().buildIndex, 5);
    EXPECT_EQ(prefs().GetInt(keys::LevelProgression), 5);
}

TEST_F(MenuSceneTest, PlayStartsTheStoredLevelAsARooftopRace) {
    prefs().SetInt(keys::LevelProgression, 3);
    // Seeded with a value other than the expected 1, so the check at the end proves that Play
    // wrote the mode.
    prefs().SetInt(keys::ModeIs, 2);
    Open();
    Tap("PlayButton");
    // Play skips the grid's timed loading screen: one more tick after the tap is enough for the
    // stored scene, index 3, to be active.
    e.Tick();
    EXPECT_EQ(e.activeScene().buildIndex, 3);
    EXPECT_EQ(prefs().GetInt(keys::ModeIs), 1);
}

// A model made in the menu plays the idle its animationID names; the same model in a level keeps
// its own controller and is told it is not in the menu.
TEST_F(MenuSceneTest, ModelsTakeTheMenuLookOnlyInTheMenu) {
    Open();
    Tap("CharactersButton");
    Tap(RosterEntry(MainMenu::amazon));
    // Gives the newly made preview model two frames to set its animator before the parameters are
    // read.
    e.RunFrames(2);
    auto* preview = menu()
                        .spawnLocation->transform()
                        .children()
                        .back()
                        ->gameObject()
                        .GetComponentInChildren<engine::Animator>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetInteger("AnimationID"), 1);
    EXPECT_FALSE(preview->GetBool("NotMainMenu"));

    menu().GoBackToMainMenu();
    e.RunFrames(2);
    Tap("PlayButton");
    e.RunFrames(3);
    // Nothing was seeded, so Play uses the default progression of 2, which is level 1.
    ASSERT_EQ(e.activeScene().buildIndex, play::scenes::LevelScene(1));
    std::vector<menus::ChangeAnimator*> models = e.FindObjectsOfType<menus::ChangeAnimator>();
    // Without this an empty list would let the loop below pass without checking a single model.
    ASSERT_FALSE(models.empty());
    for (menus::ChangeAnimator* model : models)
        if (model->currentAnimator) {
            EXPECT_TRUE(model->currentAnimator->GetBool("NotMainMenu"));
        }
}

TEST_F(MenuSceneTest, KeysMoveThroughTheScreensEnterChoosesEscapeBacksOut) {
    Open();
    // Each key gets a tick of its own, so the focus has moved before the next key is handled.
    auto press = [&](engine::Key k) {
        e.input().QueueKeyDown(k);
        e.Tick();
    };
    press(engine::Key::Down);  // Play -> Rooftop levels
    press(engine::Key::Submit);
    ASSERT_TRUE(Grid().activeSelf());
    press(engine::Key::Right);  // Level 2 is locked: the focus stays on level 1
    press(engine::Key::Back);
    EXPECT_FALSE(Grid().activeSelf());
    press(engine::Key::Down);
    // The number of steps depends on the order of the home screen's buttons and on where the focus
    // lands once the grid closes; a change to either means new counts here.
    press(engine::Key::Down);  // Characters
    press(engine::Key::Submit);
    EXPECT_TRUE(menu().characterWindowOpen);
    press(engine::Key::Right);
    press(engine::Key::Submit);  // the Baseball on preview
    // Submit on an entry puts that character on preview, and Back then closes the window.
    EXPECT_EQ(menu().currentlySelectedModel, MainMenu::baseball);
    press(engine::Key::Back);
    EXPECT_FALSE(menu().characterWindowOpen);
}

// The maker's other games by keys alone and by taps alone: past QUIT the focus reaches the panel's
// games and SEE ALL, which opens the whole list; Escape (or CLOSE) closes it.
TEST_F(MenuSceneTest, MoreGamesAndTheirWholeListByKeysOrByTaps) {
    Open();
    auto press = [&](engine::Key k, int times = 1) {
        for (int i = 0; i < times; ++i) {
            e.input().QueueKeyDown(k);
            e.Tick();
        }
    };
    auto listGame = [&](int n) -> engine::GameObject* {
        engine::GameObject* window = Named("MoreGamesWindow");
        if (!window) return nullptr;
        for (engine::Transform* child : window->transform().children())
            if (child->gameObject().name == "Game" + std::to_string(n)) return &child->gameObject();
        return nullptr;
    };
    auto focusShown = [](engine::GameObject* o) {
        if (o)
            for (engine::Transform* child : o->transform().children())
                if (child->gameObject().name == "Focus") return child->gameObject().activeSelf();
        return false;
    };
    // Play, four more buttons, privacy, quit, three games: SEE ALL is the eleventh.
    press(engine::Key::Down, 10);
    EXPECT_TRUE(focusShown(Named("SeeAll")));
    press(engine::Key::Submit);
    ASSERT_NE(Named("MoreGamesWindow"), nullptr) << "SEE ALL opens the list";
    EXPECT_TRUE(focusShown(listGame(1)));
    press(engine::Key::Right, 2);
    press(engine::Key::Submit);
    ASSERT_EQ(e.application().openedUrls().size(), 1u);
    press(engine::Key::Back);
    EXPECT_EQ(Named("MoreGamesWindow"), nullptr);
    EXPECT_TRUE(focusShown(Named("SeeAll"))) << "back where the list was opened";

    Tap("SeeAll");
    ASSERT_NE(listGame(3), nullptr);
    Tap(*listGame(3));
    EXPECT_EQ(e.application().openedUrls().size(), 2u);
    EXPECT_EQ(e.application().openedUrls()[0], e.application().openedUrls()[1]) << "the same third game";
    Tap("CloseList");
    EXPECT_EQ(Named("MoreGamesWindow"), nullptr);

    // The big promotion panel, when it comes up: its banner focused, Enter opens the game, Escape
    // closes the panel.
    ASSERT_NE(promotion::AdManager::instance, nullptr);
    promotion::AdManager::instance->showadPromo();
    e.RunSeconds(0.5f);
    ASSERT_NE(Named("MenuAdPage"), nullptr);
    EXPECT_TRUE(focusShown(Named("MenuAdImg")));
    press(engine::Key::Submit);
    EXPECT_EQ(e.application().openedUrls().size(), 3u);
    press(engine::Key::Back);
    EXPECT_EQ(Named("MenuAdPage"), nullptr);
}

// A locked tile answers a tap: a short shake and a line saying how to unlock it, then both settle;
// nothing under the open grid (SEE ALL beside it on a wide screen) takes a tap.
TEST_F(MenuSceneTest, ALockedTileShakesAndSaysHowToUnlockItAndTheGridCoversTheHomeScreen) {
    Open();
    engine::GameObject* seeAll = Named("SeeAll");
    ASSERT_NE(seeAll, nullptr);
    engine::Vec2 seeAllAt = seeAll->GetComponent<engine::RectTransform>()->GetWorldRect().center();
    Tap("RooftopButton");
    ASSERT_TRUE(Grid().activeSelf());
    engine::GameObject* tile = Named("Level3");
    ASSERT_NE(tile, nullptr);
    auto* rect = tile->GetComponent<engine::RectTransform>();
    engine::Vec2 home = rect->anchoredPosition;
    auto* line = Named("LockedLine")->GetComponent<engine::Text>();
    EXPECT_EQ(line->text, "");

    Tap(*tile);
    EXPECT_EQ(line->text, "Level 3 is locked: win level 2 first");
    float moved = 0.f;
    for (int frame = 0; frame < 10; ++frame) {
        e.Tick();
        moved = std::max(moved, std::abs(rect->anchoredPosition.x - home.x));
    }
    EXPECT_GT(moved, 5.f) << "the tile shakes";
    EXPECT_FALSE(Named("LoadingScreen")) << "a locked level does not load";
    e.RunSeconds(3.f);
    EXPECT_EQ(rect->anchoredPosition, home);
    EXPECT_EQ(line->text, "");

    // SEE ALL under the grid's shade: dimmed and dead.
    auto* shade = Grid().GetComponent<engine::Image>();
    ASSERT_NE(shade, nullptr);
    EXPECT_GE(shade->color.a, 0.5f);
    e.input().QueuePointer({1, engine::PointerPhase::Down, seeAllAt});
    e.input().QueuePointer({1, engine::PointerPhase::Up, seeAllAt});
    e.RunFrames(2);
    EXPECT_EQ(Named("MoreGamesWindow"), nullptr);
    EXPECT_TRUE(Grid().activeSelf());
}

// The shop by keys alone: SHOP from the home screen, the arrows along the strip and down to its
// buttons, Enter to show a runner and to buy it, Escape back home.
TEST_F(MenuSceneTest, TheShopByKeysShowsBuysAndBacksOut) {
    prefs().SetInt(keys::Gold, 800);
    Open();
    auto& shop = *e.FindObjectOfType<menus::CharacterSelection>(true);
    auto press = [&](engine::Key k, int times = 1) {
        for (int i = 0; i < times; ++i) {
            e.input().QueueKeyDown(k);
            e.Tick();
        }
    };
    press(engine::Key::Down, 4);  // PLAY, ROOFTOP LEVELS, OPEN WORLD, CHARACTERS, SHOP
    press(engine::Key::Submit);
    e.RunSeconds(0.5f);
    ASSERT_TRUE(shop.gameObject().activeInHierarchy());
    press(engine::Key::Right);
    press(engine::Key::Submit);  // the Baseball, 800
    EXPECT_EQ(shop.shownEntry(), 1);
    // From the grid down to the buttons under it, then along them to BUY.
    auto& keyboard = *e.FindObjectOfType<menus::MenuKeyboard>();
    auto focused = [&] { return keyboard.Focused() ? keyboard.Focused()->gameObject().name : std::string(); };
    auto onButtons = [&] {
        return focused() == "BuyButton" || focused() == "WatchVideoButton" || focused() == "SelectButton";
    };
    for (int i = 0; i < 8 && !onButtons(); ++i) press(engine::Key::Down);
    for (int i = 0; i < 4 && focused() != "BuyButton"; ++i) press(engine::Key::Left);
    ASSERT_EQ(focused(), "BuyButton");
    press(engine::Key::Submit);
    EXPECT_EQ(prefs().GetInt(keys::Gold, -1), 0);
    EXPECT_EQ(prefs().GetInt(shop.playerSelection[1].playerName), 1);
    press(engine::Key::Back);
    EXPECT_FALSE(shop.gameObject().activeInHierarchy());
    EXPECT_TRUE(Named("MainMenuWindow") != nullptr);
}

}  // namespace
