/*
 * Builds the promotion user interface in code: small helpers create rectangles, images and labels,
 * and the builders combine them into canvases, panels and buttons. The more-games panel and the
 * in-game icon first make sure a promotion manager exists, since their components draw on its
 * catalogue. The panel also brings in the big promotion page, the feed host and the full list.
 * Buttons reach their targets through handles captured in their listeners and tested at each tap,
 * so a tap whose target is gone does nothing.
 */
#include "promotion/PromoSurfaces.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/SafeArea.h"
#include "engine/present/Text.h"
#include "engine/render/Camera.h"
#include "promotion/AdManager.h"
#include "promotion/BundledCatalogue.h"
#include "promotion/CP_AD.h"
#include "promotion/MenuAdPage.h"
#include "promotion/MoreGamesPanel.h"
#include "promotion/PromoFeedLoader.h"
#include "promotion/ShowInGameIcon.h"
#include "promotion/XMLReader.h"

namespace promotion {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// The panel shows one row of three slots and the list 4 x 2 = 8; the sizes and steps passed to
// AddSlots are chosen for these counts.
constexpr int kPanelSlots = 3;
constexpr int kListColumns = 4, kListRows = 2;

// One value serves as both anchors and the pivot, so position is the offset between the same point
// of child and parent. With anchor {1, 1} and position {-60, -60}, the child's top right corner
// sits 60 units in from the parent's top right corner.
GameObject& Rect(engine::Engine& e, std::string name, Transform& parent, Vec2 anchor, Vec2 position,
                 Vec2 size) {
    GameObject& o = e.CreateObject(std::move(name), &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

GameObject& Stretched(engine::Engine& e, std::string name, Transform& parent) {
    GameObject& o = e.CreateObject(std::move(name), &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

engine::Image& AddImage(GameObject& o, Color color, const char* shape = nullptr) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    if (shape) image.sprite.name = shape;
    return image;
}

// Takes no raycasts, so a tap on a button's caption reaches the button underneath. The returned
// Text lets the caller restyle it, as the scene title does with its colour.
engine::Text& Label(engine::Engine& e, Transform& parent, std::string text, int size, Vec2 anchor,
                    Vec2 position, Vec2 box) {
    GameObject& o = Rect(e, "Label", parent, anchor, position, box);
    auto& t = o.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = Color::White();
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

// The big promotion panel, on its own canvas drawn above the scene's.
void BuildMenuAdPage(engine::Engine& e) {
    GameObject& canvasObject = e.CreateObject("PromoCanvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    // Above the full list's 40, so the page covers the list when both are open.
    canvas.sortingOrder = 50;
    // Built inactive so that the panel's references are in place when it wakes (and hides itself).
    GameObject& page = Stretched(e, "MenuAdPage", canvasObject.transform());
    page.SetActive(false);
    AddImage(page, {0.02f, 0.03f, 0.06f, 0.78f});  // the backdrop takes the taps around the banner
    Transform& safe = engine::SafeArea::Create(e, page.transform()).transform();  // out of a notch
    GameObject& banner = Rect(e, "MenuAdImg", safe, {0.5f, 0.5f}, {0.f, -20.f}, {1180.f, 800.f});
    auto& bannerImage = AddImage(banner, Color::White());
    auto& adPage = page.AddComponent<MenuAdPage>();
    adPage.MenuAdImg = engine::Handle<engine::Image>(&bannerImage);
    engine::Handle<MenuAdPage> pageHandle(&adPage);
    banner.AddComponent<engine::Button>().onClick.AddListener([pageHandle] {
        if (pageHandle) pageHandle->Openad();
    });
    GameObject& close = Rect(e, "Close", safe, {1.f, 1.f}, {-60.f, -60.f}, {96.f, 96.f});
    AddImage(close, {0.9f, 0.25f, 0.2f, 1.f}, "circle");
    close.AddComponent<engine::Button>().onClick.AddListener([pageHandle] {
        if (pageHandle) pageHandle->Close();
    });
    Label(e, close.transform(), "X", 52, {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
    page.SetActive(true);
}

// Slots of a games panel: icon buttons in rows, each opening its game's link through the panel.
void AddSlots(engine::Engine& e, MoreGamesPanel& panel, Transform& parent, int columns, int rows, float size,
              float step, float top) {
    engine::Handle<MoreGamesPanel> panelHandle(&panel);
    for (int i = 0; i < columns * rows; ++i) {
        // Centres the columns on the parent's middle: 4 columns with step 260 give x = -390, -130,
        // 130 and 390. Rows go down from top, so with top 120 the second row lies at -140.
        float x = (static_cast<float>(i % columns) - static_cast<float>(columns - 1) * 0.5f) * step;
        float y = top - static_cast<float>(i / columns) * step;
        GameObject& slot =
            Rect(e, "Game" + std::to_string(i + 1), parent, {0.5f, 0.5f}, {x, y}, {size, size});
        auto& image = AddImage(slot, Color::White());
        slot.AddComponent<engine::Button>().onClick.AddListener([panelHandle, i] {
            if (panelHandle) panelHandle->OpenSlot(static_cast<size_t>(i));
        });
        // Slots are appended in the order of i, so the index each button captured matches its
        // place in panel.slots. This holds only if the panel had no slots before the call.
        panel.slots.push_back({engine::Handle<GameObject>(&slot), engine::Handle<engine::Image>(&image), {}});
    }
}

// The whole list of the maker's games that SEE ALL opens, on a canvas of its own above the scene's
// (below the big promotion panel): every game of the icon set, and a close button.
GameObject& BuildMoreGamesList(engine::Engine& e) {
    GameObject& canvasObject = e.CreateObject("MoreGamesListCanvas");
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 40;
    GameObject& page = Stretched(e, kMoreGamesListName, canvasObject.transform());
    // Stays inactive when returned, unlike the big promotion page; SEE ALL activates it and CLOSE
    // deactivates it again, so the same objects serve every opening.
    page.SetActive(false);
    AddImage(page, {0.02f, 0.03f, 0.06f, 0.85f});  // takes the taps around the window
    Transform& safe = engine::SafeArea::Create(e, page.transform()).transform();
    GameObject& window = Rect(e, "MoreGamesWindow", safe, {0.5f, 0.5f}, {0.f, 0.f}, {1160.f, 760.f});
    AddImage(window, {0.05f, 0.08f, 0.16f, 1.f}, "panel_rounded");
    Label(e, window.transform(), "MORE GAMES", 64, {0.5f, 1.f}, {0.f, -40.f}, {900.f, 90.f});
    auto& list = window.AddComponent<MoreGamesPanel>();
    window.AddComponent<CP_AD>();
    // Measured from the window's centre, the two rows span 230 down to -250, and the close
    // button's top edge is also at -250. A third row or larger icons would run into the button.
    AddSlots(e, list, window.transform(), kListColumns, kListRows, 220.f, 260.f, 120.f);
    GameObject& close = Rect(e, "CloseList", window.transform(), {0.5f, 0.f}, {0.f, 40.f}, {300.f, 90.f});
    AddImage(close, {0.34f, 0.37f, 0.44f, 1.f}, "panel_rounded");
    engine::Handle<GameObject> pageHandle(&page);
    close.AddComponent<engine::Button>().onClick.AddListener([pageHandle] {
        if (pageHandle) pageHandle->SetActive(false);
    });
    Label(e, close.transform(), "CLOSE", 40, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 90.f});
    return page;
}

}  // namespace

// Only a newly created manager gets the bundled catalogue; a live one is returned untouched, so
// entries already loaded from a feed are not overwritten.
AdManager& EnsureAdManager(engine::Engine& e) {
    if (AdManager::instance) return *AdManager::instance;
    GameObject& o = e.CreateObject("AdManager");
    auto& manager = o.AddComponent<AdManager>();
    FillBundledCatalogue(e, manager);
    return manager;
}

GameObject& BuildMoreGamesPanel(engine::Engine& e, Transform& parent) {
    EnsureAdManager(e);
    if (!MenuAdPage::instance) BuildMenuAdPage(e);
    // The host survives scene loads, so a later menu finds it here and does not start a second
    // feed fetch.
    if (!e.FindObjectOfType<PromoFeedLoader>(true)) {
        // It lives as long as the manager whose catalogue it fills, so that a download chain
        // begun at the menu is not cut off by the next scene.
        GameObject& feed = e.CreateObject("PromoFeed");
        e.DontDestroyOnLoad(feed);
        // The loader hands the fetched document to the reader on its own object, so the two
        // components must stay together.
        feed.AddComponent<XMLReader>();
        feed.AddComponent<PromoFeedLoader>();
    }

    GameObject& root = Stretched(e, "MoreGames", parent);
    AddImage(root, {0.05f, 0.08f, 0.16f, 0.82f}, "panel_rounded").raycastTarget = false;
    Label(e, root.transform(), "MORE GAMES", 40, {0.5f, 1.f}, {0.f, -16.f}, {520.f, 56.f});
    auto& panel = root.AddComponent<MoreGamesPanel>();
    root.AddComponent<CP_AD>();
    // In a parent 330 high, the icons span 81 down to -69 from the centre, between the title's
    // lower edge at 93 and SEE ALL's upper edge at -83.
    AddSlots(e, panel, root.transform(), kPanelSlots, 1, 150.f, 172.f, 6.f);
    // The list hangs under its own canvas, not under root, so hiding or removing this panel leaves
    // the list as it is.
    engine::Handle<GameObject> list(&BuildMoreGamesList(e));
    GameObject& all = Rect(e, "SeeAll", root.transform(), {0.5f, 0.f}, {0.f, 18.f}, {300.f, 64.f});
    AddImage(all, {0.98f, 0.45f, 0.16f, 1.f}, "panel_rounded");
    all.AddComponent<engine::Button>().onClick.AddListener([list] {
        if (list) list->SetActive(true);
    });
    Label(e, all.transform(), "SEE ALL", 30, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 64.f});
    return root;
}

GameObject& BuildInGameIcon(engine::Engine& e, Transform& parent, Vec2 anchor, Vec2 position, float size) {
    // Must come before the icon component, which hides its object when it is enabled without a
    // manager.
    EnsureAdManager(e);
    GameObject& o = Rect(e, "InGameIcon", parent, anchor, position, {size, size});
    // Added before ShowInGameIcon, whose Awake looks up the Image on this object; without one the
    // picked sprite would have nowhere to appear.
    AddImage(o, Color::White());
    auto& icon = o.AddComponent<ShowInGameIcon>();
    engine::Handle<ShowInGameIcon> handle(&icon);
    o.AddComponent<engine::Button>().onClick.AddListener([handle] {
        if (handle) handle->OnButtonClick();
    });
    return o;
}

void BuildPromoScene(engine::Engine& e) {
    GameObject& cameraObject = e.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.16f, 0.3f, 0.5f, 1.f};
    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    Transform& canvas = canvasObject.transform();
    Label(e, canvas, "PARKOUR ROOFTOPS", 72, {0.5f, 1.f}, {0.f, -60.f}, {1200.f, 100.f}).color = {1.f, 0.84f,
                                                                                                  0.25f, 1.f};
    // The menu's home screen gives the panel an empty rectangle of this name.
    GameObject& slot = Rect(e, "MoreGamesPanel", canvas, {0.f, 0.f}, {60.f, 60.f}, {580.f, 330.f});
    BuildMoreGamesPanel(e, slot.transform());
    BuildInGameIcon(e, canvas, {1.f, 1.f}, {-60.f, -60.f}, 160.f);
}

}  // namespace promotion
