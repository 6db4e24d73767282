/*
 * Builds two popups, the privacy policy question and the no-internet notice, and registers their
 * builders as prefabs under resource paths. Each builder makes a root with a canvas, dims what
 * lies behind, lays a card inside the safe area, then adds the service component and a
 * MenuKeyboard page covering the same buttons. The open test on that page ties the keys to the
 * popup's visibility, and both popups share one keyboard layer.
 */
#include "content/ServicePanels.h"

#include "content/SplashUi.h"
#include "engine/present/SafeArea.h"
#include "menus/MenuKeyboard.h"
#include "services/NoInternetPanel.h"
#include "services/SplashPolicyPanel.h"

namespace content {
namespace {

using engine::Color;
using namespace splashui;

// Alpha 0.72 lets 28% of the scene behind show through.
constexpr Color kDim{0.02f, 0.03f, 0.06f, 0.72f};
constexpr Color kCard{0.09f, 0.12f, 0.2f, 1.f};  // opaque: nothing behind reads through the text
constexpr Color kGold{1.f, 0.84f, 0.25f, 1.f};
constexpr Color kBody{0.9f, 0.93f, 1.f, 1.f};
constexpr Color kAccept{0.16f, 0.62f, 0.32f, 1.f};
constexpr Color kSecondary{0.2f, 0.34f, 0.62f, 1.f};
// The popups' keys come before a scene's own (MenuKeyboard layer).
constexpr int kServicePanelKeys = 10;

engine::GameObject& PolicyPanel(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& root = CanvasObject(e, "PolicyPanel (Landscape)", 20, parent);
    Fill(e, "Dim", root.transform(), kDim);
    engine::Transform& safe = engine::SafeArea::Create(e, root.transform()).transform();
    engine::Transform& card =
        // Wide enough to hide the splash's title behind it when a notch moves the card aside.
        Panel(e, "Card", safe, {0.5f, 0.5f}, {0.f, 0.f}, {1360.f, 680.f}, kCard).transform();
    Label(e, "Title", card, "Privacy Policy", 64, kGold, {0.5f, 1.f}, {0.f, -80.f}, {1100.f, 80.f});
    const char* lines[] = {
        "Parkour Rooftops is free to play and shows ads.",
        "Our ad and analytics partners may use a device identifier",
        "to show ads and to count how the game is played.",
        "Please read the policy and accept it to continue.",
    };
    // Offsets run down from the card's top edge: -190, -248, -306, -364. The step of 58 leaves 10
    // units between boxes 48 high, so a fifth line would land at -422.
    float y = -190.f;
    for (const char* line : lines) {
        Label(e, "Body", card, line, 36, kBody, {0.5f, 1.f}, {0.f, y}, {1160.f, 48.f});
        y -= 58.f;
    }
    // The two buttons sit 540 apart and are 460 wide, which leaves a gap of 80 between them.
    engine::Button& policy =
        Button(e, "PolicyButton", card, "Read the policy", {-270.f, -220.f}, {460.f, 110.f}, kSecondary);
    engine::Button& accept =
        Button(e, "AcceptButton", card, "Accept", {270.f, -220.f}, {460.f, 110.f}, kAccept);

    auto& panel = root.AddComponent<coinlume::SplashPolicyPanel>();
    panel.m_AcceptBtn = &accept;
    panel.m_PolicyBtn = &policy;
    // Relies on CanvasObject having put a Canvas on the root; the page's open test below reads
    // this same canvas, and with none the page would never count as open.
    panel.m_Canvas = root.GetComponent<engine::Canvas>();
    // Keys: the focus starts on Accept (Enter accepts); the arrows reach the policy's page. There
    // is no backing out of the first start's question.
    menus::MenuKeyboard::Page page;
    page.name = "PrivacyPolicy";
    // The closure holds a handle and tests it first, so the page reads as closed once the canvas
    // is destroyed. Disabling the canvas or deactivating its object also closes it.
    engine::Handle<engine::Canvas> canvas = panel.m_Canvas;
    page.isOpen = [canvas] {
        return canvas && canvas->enabled() && canvas->gameObject().activeInHierarchy();
    };
    // Order matters: firstFocus is an index into this list, so 1 means Accept. Inserting a button
    // ahead of it would move the starting focus.
    page.buttons = {&policy, &accept};
    page.firstFocus = 1;
    auto& keys = root.AddComponent<menus::MenuKeyboard>();
    keys.layer = kServicePanelKeys;
    keys.pages.push_back(std::move(page));
    return root;
}

engine::GameObject& InternetPanel(engine::Engine& e, engine::Transform* parent) {
    // Made inactive so the popup's component is set up before it pauses the game.
    engine::GameObject& root = e.CreateObject("InternetPanel", parent);
    root.SetActive(false);
    // Sorting order 30 against the policy panel's 20 puts this popup in front when both are up.
    root.AddComponent<engine::Canvas>().sortingOrder = 30;
    Fill(e, "Dim", root.transform(), kDim);
    engine::Transform& safe = engine::SafeArea::Create(e, root.transform()).transform();
    engine::Transform& card =
        Panel(e, "Card", safe, {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 560.f}, kCard).transform();
    Label(e, "Title", card, "No Internet", 68, kGold, {0.5f, 1.f}, {0.f, -90.f}, {900.f, 84.f});
    Label(e, "Body", card, "Check your connection, then try again.", 38, kBody, {0.5f, 1.f}, {0.f, -200.f},
          {920.f, 52.f});
    Label(e, "Body2", card, "The game waits for you.", 38, kBody, {0.5f, 1.f}, {0.f, -258.f}, {920.f, 52.f});
    engine::Button& retry = Button(e, "RetryButton", card, "Retry", {0.f, -170.f}, {420.f, 110.f}, kAccept);
    auto& popup = root.AddComponent<coinlume::NoInternetPanel>();
    // The click listener goes through a handle, so a click after the component is destroyed does
    // nothing.
    engine::Handle<coinlume::NoInternetPanel> p(&popup);
    retry.onClick.AddListener([p] {
        if (coinlume::NoInternetPanel* panel = p.get()) panel->Panel_RetryBtn();
    });
    // Over any scene's screens, the popup takes the keys while it shows.
    menus::MenuKeyboard::Page page;
    page.name = "NoInternet";
    engine::Handle<engine::GameObject> shown(&root);
    // Follows the object's active state alone, unlike the policy page, which also checks that its
    // canvas is enabled.
    page.isOpen = [shown] { return shown && shown->activeInHierarchy(); };
    page.buttons = {&retry};
    auto& keys = root.AddComponent<menus::MenuKeyboard>();
    keys.layer = kServicePanelKeys;
    keys.pages.push_back(std::move(page));
    // Must stay last: by now the listener and the key page are in place, so the popup wakes up
    // complete.
    root.SetActive(true);
    return root;
}

}  // namespace

// Registers a builder only where its path does not resolve yet, so a prefab already there is kept.
// The two paths are checked independently.
void EnsureServicePanels(engine::Engine& e) {
    if (!e.LoadResource(kPolicyPanelPath)) e.RegisterPrefab(kPolicyPanelPath, PolicyPanel);
    if (!e.LoadResource(kInternetPanelPath)) e.RegisterPrefab(kInternetPanelPath, InternetPanel);
}

}  // namespace content
