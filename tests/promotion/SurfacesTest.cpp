// The promotion manager and the surfaces, driven frame by frame on a headless engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Button.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "monetization/AdsManager.h"
#include "promotion/AdManager.h"
#include "promotion/CP_AD.h"
#include "promotion/MenuAdPage.h"
#include "promotion/MoreGamesPanel.h"
#include "promotion/PromoEntries.h"
#include "promotion/PromoSurfaces.h"
#include "promotion/ShowInGameIcon.h"
#include "promotion/playmenu.h"

namespace {

using promotion::AdManager;
using promotion::MenuAdPage;

// Name and texture both carry the key, so two pictures made from the same key compare equal and
// the tests can check which entry was drawn. The 100x200 rect, twice as tall as wide, is what the
// banner's proportion check relies on.
engine::Sprite Picture(const std::string& key) {
    engine::Sprite s;
    s.name = s.texture = key;
    s.rect = {0.f, 0.f, 100.f, 200.f};
    return s;
}

// A hidden promotion panel as a scene builds it: references first, then woken.
MenuAdPage& MakePage(engine::Engine& e) {
    engine::GameObject& o = e.CreateObject("MenuAdPage");
    // The object is inactive while it is put together, so MenuAdImg is already set when
    // SetActive(true) wakes the page. Waking also registers MenuAdPage::instance and hides the
    // page again, so callers get back an inactive page.
    o.SetActive(false);
    auto& page = o.AddComponent<MenuAdPage>();
    engine::GameObject& img = e.CreateObject("MenuAdImg", &o.transform());
    // This square box is the room the banner may fill; a 100x200 picture fitted into it ends at
    // 200x400.
    img.AddComponent<engine::RectTransform>().sizeDelta = {400.f, 400.f};
    page.MenuAdImg = engine::Handle<engine::Image>(&img.AddComponent<engine::Image>());
    o.SetActive(true);
    return page;
}

// Each scene's builder adds its own AdManager, so loading the second scene creates a rival. The
// pointer taken after the first load must still be the instance afterwards, and the search must
// find one manager, not two.
TEST(PromoSurfaces, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    engine::Engine e;
    e.RegisterScene(0, "Boot", [](engine::Engine& en) { en.CreateObject("Boot").AddComponent<AdManager>(); });
    e.RegisterScene(1, "Menu", [](engine::Engine& en) { en.CreateObject("Menu").AddComponent<AdManager>(); });
    e.LoadSceneImmediate(0);
    AdManager* first = AdManager::instance;
    ASSERT_NE(first, nullptr);
    e.Tick();
    EXPECT_EQ(first->gameObject().name, "AdManager");
    e.LoadScene(1);
    // LoadScene is a request, unlike LoadSceneImmediate, so frames must run for the scene to
    // change and the extra manager to go before the checks.
    e.RunFrames(2);
    EXPECT_EQ(AdManager::instance, first);
    EXPECT_EQ(e.FindObjectsOfType<AdManager>().size(), 1u);
}

// The checks fall at 0.5, 1.9 and 2.4 seconds. Offline, the load starts at once and Menu is active
// by the first check. Online, the 2 second timetoload runs first, then the quarter-second load, so
// Menu arrives at about 2.25 seconds, between the last two checks.
TEST(PromoSurfaces, TheBootSceneWaitsOnlyWhenTheDeviceHasANetwork) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        engine::Engine e;
        // Reachability is overridden before the scene loads, because the manager that depends on
        // it is created during that load.
        e.application().OverrideReachability(online
                                                 ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                                                 : engine::NetworkReachability::NotReachable);
        e.RegisterScene(0, "Boot", [](engine::Engine& en) {
            auto& m = en.CreateObject("Boot").AddComponent<AdManager>();
            m.NextSceneToload = "Menu";
            m.timetoload = 2.f;
        });
        e.RegisterScene(1, "Menu", nullptr);
        e.LoadSceneImmediate(0);
        e.RunSeconds(0.5f);  // an asynchronous load takes a quarter of a second
        EXPECT_EQ(e.activeScene().name, online ? "Boot" : "Menu");
        e.RunSeconds(1.4f);
        EXPECT_EQ(e.activeScene().name, online ? "Boot" : "Menu");
        e.RunSeconds(0.5f);
        EXPECT_EQ(e.activeScene().name, "Menu");
    }
}

// Two routines race with different delays and flags. The one due at 0.5 seconds does the step and
// sets IsMenuLoaded; the one due at 0.7 finds it done. The log therefore holds one line, with True
// from the earlier routine.
TEST(PromoSurfaces, OpenMenuSceneRunsItsStepOnce) {
    engine::Engine e;
    auto& m = e.CreateObject("Promo").AddComponent<AdManager>();
    engine::LogCapture log;
    m.StartCoroutine(m.OpenMenuScene(0.5f, true));
    m.StartCoroutine(m.OpenMenuScene(0.7f, false));
    e.RunSeconds(0.4f);
    EXPECT_FALSE(m.IsMenuLoaded);
    // This reaches 1.4 seconds in total, past both delays, so a second run of the step would show
    // up in the log count.
    e.RunSeconds(1.f);
    EXPECT_TRUE(m.IsMenuLoaded);
    EXPECT_EQ(log.Count("-------- CallToOpenMenuScene IsFromXml="), 1u);
    EXPECT_TRUE(log.Contains("-------- CallToOpenMenuScene IsFromXml=True"));
}

// Each case calls a manager method through a member pointer and looks 0.1 seconds before and after
// its delay: 2.9 and 3.1 seconds for the big promo, 0.1 and 0.3 for the in-game one.
TEST(PromoSurfaces, ThePanelShowsItsEntryAfterItsDelayAndOpensItsLink) {
    struct Case {
        const char* name;
        void (AdManager::*call)();
        float delay;
    };
    for (const Case& c : {Case{"big promo", &AdManager::showBiGPromot, 3.f},
                          Case{"in game", &AdManager::showadPromo, 0.2f}}) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        auto& m = e.CreateObject("Promo").AddComponent<AdManager>();
        // With a single entry the random choice has one possible result, so the sprite and the
        // link can be compared exactly.
        m.MgImgList = {Picture("only")};
        m.MgLinkToList = {"market://details?id=only"};
        MenuAdPage& page = MakePage(e);
        ASSERT_EQ(MenuAdPage::instance, &page);
        ASSERT_FALSE(page.gameObject().activeSelf());
        (m.*c.call)();
        e.RunSeconds(c.delay - 0.1f);
        EXPECT_FALSE(page.gameObject().activeSelf());
        e.RunSeconds(0.2f);
        EXPECT_TRUE(page.gameObject().activeSelf());
        EXPECT_EQ(page.MenuAdImg->sprite, Picture("only"));
        // The banner keeps its proportions inside its box.
        EXPECT_EQ(page.MenuAdImg->gameObject().GetComponent<engine::RectTransform>()->sizeDelta,
                  (engine::Vec2{200.f, 400.f}));
        // Openad must follow the link at the same index as the picture on show; images and links
        // are parallel lists.
        page.Openad();
        EXPECT_EQ(e.application().openedUrls(), (std::vector<std::string>{"market://details?id=only"}));
        page.Close();
        EXPECT_FALSE(page.gameObject().activeSelf());
    }
}

TEST(PromoSurfaces, SurfacesDrawOnlyEntriesWithAnImageAndALink) {
    engine::Random random(5);
    // Index 1 has an empty sprite and index 3 has no link, as there are three links for four
    // images. That leaves 0 and 2 as valid picks.
    std::vector<engine::Sprite> images = {Picture("a"), engine::Sprite{}, Picture("c"), Picture("d")};
    std::vector<std::string> links = {"market://a", "market://b", "market://c"};  // fewer links than images
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 200; ++i) {
        int index = promotion::PickEntry(random, images, links);
        ASSERT_TRUE(index == 0 || index == 2) << index;
        ++seen[static_cast<size_t>(index)];
    }
    // The fixed seed makes the 200 draws repeatable. An even choice gives about 100 to each valid
    // index, so more than 50 shows that neither is starved without demanding an exact split.
    EXPECT_GT(seen[0], 50);
    EXPECT_GT(seen[2], 50);
    // With nothing usable to draw, PickEntry answers -1, which a caller must test before using it
    // as an index.
    EXPECT_EQ(promotion::PickEntry(random, {engine::Sprite{}}, {"market://a"}), -1);
    EXPECT_EQ(promotion::PickEntry(random, {}, {}), -1);

    // A panel asked to show an empty set logs and stays hidden.
    engine::Engine e;
    // LandList gets a picture but its links stay empty, so the set counts as having no entry.
    e.CreateObject("Promo").AddComponent<AdManager>().LandList = {Picture("x")};
    MenuAdPage& page = MakePage(e);
    engine::LogCapture log;
    page.gameObject().SetActive(false);
    // The routine is started on the manager, whose object is active, since the page it is meant to
    // show is hidden.
    AdManager::instance->StartCoroutine(page.Loadland());
    e.RunSeconds(3.5f);
    EXPECT_FALSE(page.gameObject().activeSelf());
    EXPECT_EQ(log.Count("no entry with an image and a link"), 1u);
}

// The page is destroyed while the 3 second routine is still waiting. Apart from the cleared
// instance, the test has no value to check: it passes if the routine and the later calls run
// without touching the dead page.
TEST(PromoSurfaces, APanelDestroyedWithItsSceneIsNotTouchedByTheManager) {
    engine::Engine e;
    auto& m = e.CreateObject("Promo").AddComponent<AdManager>();
    m.MgImgList = {Picture("a")};
    m.MgLinkToList = {"market://a"};
    MenuAdPage& page = MakePage(e);
    m.showBiGPromot();
    e.Destroy(page.gameObject());
    e.Tick();
    EXPECT_EQ(MenuAdPage::instance, nullptr);
    e.RunSeconds(3.5f);  // the routine on the manager wakes to a panel that is gone
    // These calls start with no page registered at all, a different path from the routine that was
    // already waiting when the page went.
    m.showBiGPromot();
    m.showadPromo();
    e.RunSeconds(0.5f);
}

// The icon decides when it is enabled: without a manager, or with IconLoaded false, it switches
// its own object off. Filling the lists is not enough; the flag must be set and the object enabled
// again.
TEST(PromoSurfaces, AnIconHidesItselfUntilTheIconSetIsReady) {
    engine::Engine e;
    engine::GameObject& lonely = e.CreateObject("Icon");
    lonely.AddComponent<promotion::ShowInGameIcon>();
    EXPECT_FALSE(lonely.activeSelf()) << "no promotion manager";

    auto& m = e.CreateObject("Promo").AddComponent<AdManager>();
    m.Iconlist = {Picture("icon")};
    m.IconToList = {"market://details?id=icon"};
    engine::GameObject& icon = e.CreateObject("Icon");
    // The Image is added before ShowInGameIcon, because adding the latter to an active object runs
    // its check at once.
    auto& image = icon.AddComponent<engine::Image>();
    auto& show = icon.AddComponent<promotion::ShowInGameIcon>();
    EXPECT_FALSE(icon.activeSelf()) << "IconLoaded is false";

    m.IconLoaded = true;
    engine::LogCapture log;
    icon.SetActive(true);
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(image.sprite, Picture("icon"));
    EXPECT_EQ(show.loadedlink, "market://details?id=icon");
    EXPECT_TRUE(log.Contains("market://details?id=icon"));
    show.OnButtonClick();
    EXPECT_EQ(e.application().openedUrls(), (std::vector<std::string>{"market://details?id=icon"}));
}

TEST(PromoSurfaces, PromotionClicksOpenOnlyWebAndStoreLinksAndAreReported) {
    struct Case {
        const char* link;
        bool opens;
    };
    // The first three cases cover the accepted schemes. The https and market links further down
    // have a good scheme but hold a control character, so the scheme alone does not decide.
    const Case cases[] = {
        {"market://details?id=com.Morvalen.SkyDash", true},
        {"https://play.google.com/store/apps/details?id=x", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;end", false},
        {"https://example.com/\nsecond line", false},
        {"https://example.com/a\tb", false},
        {"https://example.com/a\vb", false},
        {"market://details?id=x\x1b[2J", false},
        {"", false},
    };
    for (bool withAdsManager : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.link) + (withAdsManager ? " with ads" : " without ads"));
            // A new engine for each link keeps openedUrls empty at the start, so its size is the
            // result of this one click.
            engine::Engine e;
            if (withAdsManager) e.CreateObject("Ads").AddComponent<coinlume::AdsManager>();
            auto& button = e.CreateObject("Button").AddComponent<promotion::CP_AD>();
            engine::LogCapture log;
            button.CP_Open(c.link);
            EXPECT_EQ(e.application().openedUrls().size(), c.opens ? 1u : 0u);
            // Every link that does not open must leave a message, either a refusal or a note that
            // there is no link, and a link that opens must leave neither.
            EXPECT_EQ(log.Contains("refused") || log.Contains("no link"), !c.opens);
            for (const std::string& line : log.Texts())  // a refused link is shown escaped
                EXPECT_EQ(line.find_first_of("\t\v\x1b"), std::string::npos) << line;
            // The click is reported when the link opened and an AdsManager exists; without one the
            // link still opens, just unreported.
            EXPECT_EQ(log.Contains("Mother_CP_Clicked"), c.opens && withAdsManager);
        }
    }
}

TEST(PromoSurfaces, PlayMenuLoadsTheFirstLevelAndOpensThePrivacyDocument) {
    engine::Engine e;
    // Level1 is registered at build index 2, the index play() is expected to load.
    e.RegisterScene(2, "Level1", nullptr);
    auto& menu = e.CreateObject("Menu").AddComponent<promotion::playmenu>();
    menu.privacyUrl = "https://studio.example/privacy.txt";
    menu.PP();
    EXPECT_EQ(e.application().openedUrls(), (std::vector<std::string>{menu.privacyUrl}));
    menu.play();
    e.Tick();
    EXPECT_EQ(e.activeScene().buildIndex, 2);
}

TEST(PromoSurfaces, TheMenuPanelShowsTheBundledCatalogueAndItsButtonsWork) {
    engine::Engine e;
    engine::GameObject& canvas = e.CreateObject("Canvas");
    engine::GameObject& slot = e.CreateObject("MoreGamesPanel", &canvas.transform());
    slot.AddComponent<engine::RectTransform>().sizeDelta = {580.f, 330.f};
    // Capturing starts before the panels are built, so a warning raised while building or loading
    // images is counted too.
    engine::LogCapture log;
    engine::GameObject& panelObject = promotion::BuildMoreGamesPanel(e, slot.transform());
    engine::GameObject& icon =
        promotion::BuildInGameIcon(e, canvas.transform(), {1.f, 1.f}, {0.f, 0.f}, 100.f);
    e.RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "every bundled image loads";
    // The test creates no manager itself, so the builders must have supplied one along with its
    // icon set.
    ASSERT_NE(AdManager::instance, nullptr);
    EXPECT_EQ(AdManager::instance->Iconlist.size(), 3u);
    auto* panel = panelObject.GetComponent<promotion::MoreGamesPanel>();
    ASSERT_EQ(panel->slots.size(), 3u);
    for (const auto& s : panel->slots) {
        EXPECT_TRUE(s.object->activeSelf());
        EXPECT_FALSE(s.image->sprite.texture.empty());
    }
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_FALSE(icon.GetComponent<engine::Image>()->sprite.texture.empty());

    panel->slots[1].object->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(e.application().openedUrls(), (std::vector<std::string>{AdManager::instance->IconToList[1]}));

    // SEE ALL opens the whole list: every game of the set, each opening its own link.
    engine::GameObject* list = nullptr;
    // The true argument includes inactive objects, which is needed because the full list starts
    // hidden. Whichever MoreGamesPanel is not the small one is the list.
    for (auto* games : e.FindObjectsOfType<promotion::MoreGamesPanel>(true))
        if (games != panel) list = &games->gameObject();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->activeInHierarchy());
    e.Find("SeeAll")->GetComponent<engine::Button>()->Press();
    e.RunFrames(1);
    ASSERT_TRUE(list->activeInHierarchy());
    auto* all = list->GetComponent<promotion::MoreGamesPanel>();
    size_t shown = 0;
    // Adding the bool counts the active slots; the list may own more slots than there are games,
    // and the spare ones must be hidden.
    for (const auto& s : all->slots) shown += s.object->activeSelf();
    EXPECT_EQ(shown, AdManager::instance->IconToList.size());
    all->slots[2].object->GetComponent<engine::Button>()->Press();
    // The earlier slot press already left a link in openedUrls, so the newest one is read from the
    // back.
    EXPECT_EQ(e.application().openedUrls().back(), AdManager::instance->IconToList[2]);
    ASSERT_NE(MenuAdPage::instance, nullptr);
    EXPECT_FALSE(MenuAdPage::instance->gameObject().activeSelf()) << "not the one-game banner";
    e.Find("CloseList")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(list->activeInHierarchy());
}

}  // namespace
