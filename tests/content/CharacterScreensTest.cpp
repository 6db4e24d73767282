// The character window, its unlock confirmation, the shop and the home stage as a player uses them:
// taps through the event system on the real menu scene, and restarts of the game over the same
// preference file. What they show of owned characters must agree, before and after a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Button.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "engine/render/Camera.h"
#include "menus/ChangeAnimator.h"
#include "menus/CharacterSelection.h"
#include "menus/MainMenu.h"
#include "monetization/AdsManager.h"
#include "monetization/AdsPackageFixture.h"
#include "monetization/PackageState.h"
#include "play/ProgressKeys.h"

namespace {

using engine::GameObject;
using menus::MainMenu;
namespace keys = play::keys;

constexpr const char* kNames[] = {
    "Amazon", "Baseball", "BioHazzard", "Boxer",  "Clown",  "Flaty Boss", "Footballer", "Goal Keeper", "Hero",
    "Hockey", "Karate",   "Repairer",   "Roller", "Skater", "Skier",      "Tennis",     "Volleyball"};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.max().x, b.max().x) > std::max(a.x, b.x) &&
           std::min(a.max().y, b.max().y) > std::max(a.y, b.y);
}

GameObject* FindIn(GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (engine::Transform* child : root.transform().children())
        if (GameObject* found = FindIn(child->gameObject(), name)) return found;
    return nullptr;
}

class CharacterScreensTest : public ::testing::Test {
public:  // the table's steps drive the screens through these
    CharacterScreensTest()
        : prefsPath_((std::filesystem::temp_directory_path() /
                      ("character-screens-" + std::to_string(::getpid()) + ".sqlite"))
                         .string()) {
        RemovePrefs();
    }
    ~CharacterScreensTest() override {
        game.reset();
        coinlume::ResetPackageState();
        RemovePrefs();
    }
    void RemovePrefs() {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(prefsPath_ + suffix);
    }

    // A start of the game at the menu, over the preference file of the starts before.
    engine::Engine& Launch(int width = 1920, int height = 1080) {
        game.reset();
        coinlume::ResetPackageState();
        game.emplace(engine::EngineOptions{.prefsPath = prefsPath_});
        e().application().screenWidth = width;
        e().application().screenHeight = height;
        coinlume::AdSdkHost::Configure(e(), adstest::FastProfile());
        content::RegisterScenes(e());
        e().LoadSceneImmediate(play::scenes::MainMenu);
        e().RunFrames(30);  // the roster pass takes one frame per entry
        return e();
    }
    engine::Engine& e() { return *game; }
    MainMenu& menu() { return *MainMenu::Instance; }
    menus::CharacterSelection& shop() { return *e().FindObjectOfType<menus::CharacterSelection>(true); }
    int Chosen() { return e().prefs().GetInt(keys::ChoosenCharacter); }

    void Tap(const GameObject& o) {
        ASSERT_TRUE(o.activeInHierarchy()) << o.name;
        engine::Vec2 at = o.GetComponent<engine::RectTransform>()->GetWorldRect().center();
        e().input().QueuePointer({1, engine::PointerPhase::Down, at});
        e().input().QueuePointer({1, engine::PointerPhase::Up, at});
        e().Tick();
    }
    void Tap(const std::string& name) {
        GameObject* o = e().Find(name);
        ASSERT_NE(o, nullptr) << name;
        Tap(*o);
    }
    void TapIn(const char* window, const std::string& name) {
        GameObject* root = e().Find(window);
        ASSERT_NE(root, nullptr) << window;
        GameObject* o = FindIn(*root, name);
        ASSERT_NE(o, nullptr) << window << "/" << name;
        Tap(*o);
    }
    void TapRoster(int v) { Tap(menu().allModels[static_cast<size_t>(v)]->gameObject()); }
    void TapShop(int v) { Tap(shop().playerSelection[static_cast<size_t>(v)].playerName); }

    std::string OnStage() {
        auto& children = menu().spawnLocation->transform().children();
        return children.empty() ? "<empty>" : children.back()->gameObject().name;
    }
    static std::string Text(const engine::Handle<engine::Text>& t) { return t ? t->text : "<none>"; }

    void OpenCharacters() {
        Tap("CharactersButton");
        e().RunSeconds(0.5f);
    }
    void CloseCharacters() {
        TapIn("CharacterSelectionWindow", "BackButton");
        e().RunSeconds(0.5f);
    }
    void OpenShop() {
        Tap("ShopButton");
        e().RunSeconds(0.5f);
    }
    void CloseShop() {
        TapIn("ShopWindow", "BackButton");
        e().RunSeconds(0.2f);
    }

    // What the screens show: the characters the window shows unlocked, those the shop shows owned, and
    // the runner on the home stage after leaving each.
    struct Seen {
        std::set<int> window, shop;
        std::string stageAfterWindow, stageAfterShop;
    };
    Seen Look() {
        Seen seen;
        OpenCharacters();
        for (int v = 0; v < MainMenu::kModelCount; ++v) {
            const menus::ChangeAnimator& tile = *menu().allModels[static_cast<size_t>(v)];
            bool padlock = tile.locker->gameObject().activeInHierarchy();
            EXPECT_NE(padlock, tile.unlockedBanner->activeInHierarchy()) << kNames[v];
            if (!padlock) seen.window.insert(v);
        }
        CloseCharacters();
        seen.stageAfterWindow = OnStage();
        OpenShop();
        for (int v = 0; v < MainMenu::kModelCount; ++v) {
            const menus::PlayerSelection& entry = shop().playerSelection[static_cast<size_t>(v)];
            bool owned = entry.priceText->text == "Purchased";
            EXPECT_EQ(entry.tickImg->activeSelf(), owned) << kNames[v];
            EXPECT_EQ(entry.lockImg->activeSelf(), !owned) << kNames[v];
            if (owned) seen.shop.insert(v);
        }
        CloseShop();
        seen.stageAfterShop = OnStage();
        return seen;
    }

    engine::LogCapture log;
    std::optional<engine::Engine> game;

private:
    std::string prefsPath_;
};

struct OwnershipCase {
    const char* name;
    int gold;
    std::function<void(CharacterScreensTest&)> act;
    std::set<int> owned;
    int chosen;
};

TEST_F(CharacterScreensTest, TheWindowTheShopAndTheStageShowOneOwnedSetBeforeAndAfterARestart) {
    const OwnershipCase cases[] = {
        {"fresh start", 0, [](CharacterScreensTest&) {}, {MainMenu::repairer}, MainMenu::repairer},
        {"gold unlock in CHARACTERS",
         800,
         [](CharacterScreensTest& t) {
             t.OpenShop();  // seen once before the unlock: it must not keep what it saw then
             t.CloseShop();
             t.OpenCharacters();
             t.TapRoster(MainMenu::baseball);
             t.Tap(*t.menu().unlockButton);
             t.e().RunSeconds(0.4f);
             t.Tap("YesButton");
             t.e().RunSeconds(2.5f);
             t.CloseCharacters();
         },
         {MainMenu::baseball, MainMenu::repairer},
         MainMenu::baseball},
        {"BUY in the shop, then SELECT",
         1000,
         [](CharacterScreensTest& t) {
             t.OpenShop();
             t.TapShop(MainMenu::boxer);
             t.Tap(*t.shop().buyBtn);
             t.Tap(*t.shop().selectedBtn);
             t.CloseShop();
         },
         {MainMenu::boxer, MainMenu::repairer},
         MainMenu::boxer},
        {"video unlock in the shop",
         0,
         [](CharacterScreensTest& t) {
             auto* ads = coinlume::AdsManager::instance;
             ASSERT_NE(ads, nullptr);
             for (int k = 0; k < 60 * 30 && !ads->HasRewarded(); ++k) t.e().Tick();
             ASSERT_TRUE(ads->HasRewarded());
             t.OpenShop();
             t.TapShop(MainMenu::baseball);
             t.Tap(*t.shop().rewardBtn);
             t.e().RunSeconds(8.f);  // the video plays five seconds and pays on close
             t.CloseShop();
         },
         {MainMenu::baseball, MainMenu::repairer},
         MainMenu::repairer},
    };
    for (const OwnershipCase& c : cases) {
        SCOPED_TRACE(c.name);
        RemovePrefs();
        Launch();
        e().prefs().SetInt(keys::Gold, c.gold);
        c.act(*this);
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "as played" : "after a restart");
            if (start == 1) Launch();
            Seen seen = Look();
            EXPECT_EQ(seen.window, c.owned);
            EXPECT_EQ(seen.shop, c.owned);
            EXPECT_EQ(Chosen(), c.chosen);
            EXPECT_EQ(seen.stageAfterWindow, kNames[c.chosen]);
            EXPECT_EQ(seen.stageAfterShop, kNames[c.chosen]);
        }
    }
}

// The stage shows the player's runner, not the last one previewed, and a character bought in the
// shop is chosen in the window at a tap, without an unlock.
TEST_F(CharacterScreensTest, ChoosingAnOwnedCharacterStoresItAndTheHomeStageShowsIt) {
    Launch();
    e().prefs().SetString(keys::Roster[MainMenu::amazon], "True");  // unlocked with gold before
    e().prefs().SetInt("Karate Runner", 1);                         // bought in the shop before
    Launch();
    OpenCharacters();
    struct Step {
        int tapped;
        int chosen;  // "ChoosenCharacter" after the tap
        bool unlockShown;
    };
    for (Step s :
         {Step{MainMenu::amazon, MainMenu::amazon, false}, Step{MainMenu::boxer, MainMenu::amazon, true},
          Step{MainMenu::karate, MainMenu::karate, false}, Step{MainMenu::hero, MainMenu::karate, true}}) {
        SCOPED_TRACE(kNames[s.tapped]);
        TapRoster(s.tapped);
        EXPECT_EQ(Chosen(), s.chosen);
        EXPECT_EQ(menu().unlockButton->activeSelf(), s.unlockShown);
        EXPECT_EQ(OnStage(), kNames[s.tapped]);  // the preview
    }
    CloseCharacters();
    EXPECT_EQ(OnStage(), "Karate");  // the home stage: the chosen one, not the Hero last previewed
}

// The unlock button, the preview's caption and the confirmation show the price before the question
// is answered, and the balance; too little gold still answers with the message after YES.
TEST_F(CharacterScreensTest, TheUnlockFlowShowsThePriceAndTheBalanceBeforeTheAnswer) {
    Launch();
    e().prefs().SetInt(keys::Gold, 999);
    OpenCharacters();
    EXPECT_EQ(Text(menu().previewName), "Repairer");
    EXPECT_EQ(Text(menu().previewPrice), "OWNED");
    EXPECT_FALSE(menu().unlockButton->activeSelf());

    TapRoster(MainMenu::boxer);  // 1000
    EXPECT_EQ(Text(menu().previewName), "Boxer");
    EXPECT_EQ(Text(menu().previewPrice), "1000");
    ASSERT_TRUE(menu().unlockButton->activeSelf());
    EXPECT_EQ(Text(menu().unlockButtonPrice), "1000");
    TapRoster(MainMenu::hero);  // 2000
    EXPECT_EQ(Text(menu().unlockButtonPrice), "2000");
    TapRoster(MainMenu::boxer);

    Tap(*menu().unlockButton);
    EXPECT_EQ(Text(menu().unlockInfo), "Unlock Boxer?");
    EXPECT_EQ(Text(menu().unlockCostInfo), "1000");
    EXPECT_EQ(Text(menu().unlockBalanceInfo), "You have 999 gold");
    EXPECT_EQ(menu().unlockBalanceInfo->color, MainMenu::kShortColor);
    e().RunSeconds(0.4f);
    Tap("YesButton");
    EXPECT_TRUE(menu().popUpMessage->activeSelf());  // "Not enough gold!"
    EXPECT_EQ(e().prefs().GetInt(keys::Gold), 999);
    e().RunSeconds(2.5f);

    menu().AddGold(1);  // the exact price: the balance reads as enough
    Tap(*menu().unlockButton);
    EXPECT_EQ(Text(menu().unlockBalanceInfo), "You have 1000 gold");
    EXPECT_EQ(menu().unlockBalanceInfo->color, MainMenu::kBalanceColor);
    e().RunSeconds(0.4f);
    Tap("YesButton");
    EXPECT_EQ(e().prefs().GetInt(keys::Gold), 0);
    EXPECT_EQ(Text(menu().previewPrice), "OWNED");
    EXPECT_TRUE(menu().popUpMessage2->activeSelf());
}

// On a phone, a tablet and the desktop window, with a notch: the strip's tiles are big enough for a
// finger and the unlock button stands clear of the runner on the stage and of the tiles.
TEST_F(CharacterScreensTest, TilesAreFingerSizedAndTheUnlockButtonStandsClearOfTheRunner) {
    struct Screen {
        int width, height;
        float density;  // pixels per density-independent pixel of such a device
    };
    for (Screen s : {Screen{2400, 1080, 2.75f}, Screen{2340, 1080, 2.75f}, Screen{1280, 720, 2.f},
                     Screen{2048, 1536, 2.f}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        game.reset();
        coinlume::ResetPackageState();
        game.emplace(engine::EngineOptions{.prefsPath = ""});
        e().application().screenWidth = s.width;
        e().application().screenHeight = s.height;
        e().application().safeAreaInsets = {100.f, 0.f, 0.f, 0.f};
        coinlume::AdSdkHost::Configure(e(), adstest::FastProfile());
        content::RegisterScenes(e());
        e().LoadSceneImmediate(play::scenes::MainMenu);
        e().RunFrames(30);
        OpenCharacters();
        TapRoster(MainMenu::baseball);
        ASSERT_TRUE(menu().unlockButton->activeSelf());

        engine::Rect unlock = menu().unlockButton->GetComponent<engine::RectTransform>()->GetWorldRect();
        for (int v = 0; v < MainMenu::kModelCount; ++v) {
            engine::Rect tile = menu()
                                    .allModels[static_cast<size_t>(v)]
                                    ->gameObject()
                                    .GetComponent<engine::RectTransform>()
                                    ->GetWorldRect();
            EXPECT_GE(std::min(tile.width, tile.height) / s.density, 48.f) << kNames[v];
            EXPECT_FALSE(Overlap(tile, unlock)) << kNames[v];
        }
        // The runner: a box of 1.2 m by 2 m on the stage, as the camera sees it.
        engine::Camera& camera = *engine::Camera::main(e());
        engine::Vec3 stage = menu().spawnLocation->transform().position();
        engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
        for (float x : {-0.6f, 0.6f})
            for (float y : {0.f, 2.f})
                for (float z : {-0.6f, 0.6f}) {
                    engine::Vec3 p = camera.WorldToScreenPoint(stage + engine::Vec3{x, y, z});
                    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
                }
        engine::Rect runner = engine::Rect::MinMax(low, high);
        EXPECT_FALSE(Overlap(runner, unlock));
        // The caption stands under the runner.
        engine::Rect caption = FindIn(*e().Find("CharacterSelectionWindow"), "StagePlate")
                                   ->GetComponent<engine::RectTransform>()
                                   ->GetWorldRect();
        EXPECT_NEAR(caption.center().x, runner.center().x, 0.05f * static_cast<float>(s.width));
    }
}

// The mode buttons store the mode: the rooftop levels (an argument other than 1) store the rooftop
// race whatever the open world left, the open world stores 2.
TEST_F(CharacterScreensTest, TheModeButtonsStoreTheRooftopRaceOrTheOpenWorld) {
    Launch();
    e().prefs().SetInt(keys::ModeIs, play::modes::OpenWorld);
    struct Step {
        const char* button;
        const char* panel;
        int mode;
    };
    for (Step s : {Step{"RooftopButton", "LevelGrid", 1}, Step{"OpenWorldButton", "OpenWorldPanel", 2},
                   Step{"RooftopButton", "LevelGrid", 1}}) {
        SCOPED_TRACE(s.button);
        Tap(s.button);
        EXPECT_EQ(e().prefs().GetInt(keys::ModeIs), s.mode);
        TapIn(s.panel, "BackButton");
    }
}

}  // namespace
