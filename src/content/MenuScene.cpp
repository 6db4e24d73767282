/*
 * Builds the whole menu scene in code: a small 3D stage for the runners, the canvases with the
 * home, character, shop, level, open-world and loading screens, the pop-ups, and the list of pages
 * for the keyboard. BuildMainMenu calls the other builders in a fixed order and hands them one
 * MenuParts, in which each leaves the objects that later ones need. A window must therefore exist
 * before a button that opens it, and the loading screen before the panels that start a scene. Ui
 * makes the controls, and the click handlers call into the menus components, which get pointers to
 * their labels and panels here. BuildMenuScreen builds the same menu and adds a component that
 * presses its buttons by object name, so renaming a button affects it too.
 */
#include "content/MenuScene.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "content/AdOverlayView.h"
#include "content/AdsLabStarter.h"
#include "content/AdsPackage.h"
#include "content/CharacterModels.h"
#include "content/ContentTextures.h"
#include "content/CourseBuilder.h"
#include "content/PadlockIcon.h"
#include "content/RunnerRig.h"
#include "content/ScenePieces.h"
#include "content/SoundBank.h"
#include "content/StudioSettings.h"
#include "engine/present/Animator.h"
#include "engine/present/AnimatorController.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/Light.h"
#include "engine/present/RectTransform.h"
#include "engine/present/RenderSettings.h"
#include "engine/present/SafeArea.h"
#include "engine/present/ShrinkToFit.h"
#include "engine/present/Text.h"
#include "engine/render/Camera.h"
#include "menus/AutoDisable.h"
#include "menus/ChangeAnimator.h"
#include "menus/CharacterSelection.h"
#include "menus/DOMove.h"
#include "menus/GoldLabel.h"
#include "menus/LevelSelection.h"
#include "menus/LoadiingScree.h"
#include "menus/LockedLevelHint.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuKeyboard.h"
#include "menus/SoundManager.h"
#include "menus/StageCaption.h"
#include "menus/TurnTable.h"
#include "monetization/AdsManager.h"
#include "play/ProgressKeys.h"
#include "promotion/MenuAdPage.h"
#include "promotion/MoreGamesPanel.h"
#include "promotion/PromoSurfaces.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Color kOrange{0.98f, 0.47f, 0.13f, 1.f};
constexpr Color kBlue{0.13f, 0.36f, 0.72f, 0.95f};
constexpr Color kDark{0.05f, 0.07f, 0.12f, 0.82f};
constexpr Color kGreen{0.16f, 0.62f, 0.32f, 1.f};
constexpr Color kPurple{0.5f, 0.25f, 0.75f, 1.f};
constexpr Color kGold{1.f, 0.8f, 0.2f, 1.f};
constexpr Color kGrey{0.35f, 0.37f, 0.42f, 0.95f};
// Black at 60 percent: the home screen stays visible, dimmed, around a panel that is narrower than
// the screen.
constexpr Color kModalShade{0.f, 0.f, 0.f, 0.6f};
// Counters are opaque: a roof's antenna must not show through the figures.
constexpr Color kCounterBack{0.05f, 0.07f, 0.12f, 1.f};
// Used both for the cover of a locked level tile and for the holes drawn in its padlock. The holes
// look cut out only while the two are the same opaque colour.
constexpr Color kLockShade{0.13f, 0.16f, 0.25f, 1.f};
constexpr Color kLockMetal{0.8f, 0.8f, 0.85f, 1.f};
// Anchors are fractions of the parent, with (0, 0) at the bottom left and (1, 1) at the top right.
// From a top anchor an offset into the screen has a negative y, from the right edge a negative x.
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0.f, 1.f};
constexpr Vec2 kTopRight{1.f, 1.f};
constexpr Vec2 kBottom{0.5f, 0.f};
// Far enough that a window slid out is off a 21:9 screen too (the canvas is wider than 1920 there).
constexpr float kSlideDistance = 3000.f;
// The pedestal, the preview slot and the shop's stage all take this position, so moving it moves
// the three together.
constexpr Vec3 kStage{1.7f, 0.f, 0.f};  // where the preview model stands, right of the buttons

// Prices of the roster and the shop, in ModelIDs order; the Repairer (11) is free.
constexpr std::array<int, menus::MainMenu::kModelCount> kPrices = {
    1500, 800, 2500, 1000, 1200, 3000, 900, 1100, 2000, 1300, 1800, 0, 1000, 1200, 1400, 1600, 1700};
// The shop's own keys: integer keys must not share a name with the roster's string keys.
constexpr std::array<const char*, menus::MainMenu::kModelCount> kShopNames = {
    "Amazon Runner",     "Baseball Runner",   "BioHazzard Runner", "Boxer Runner",  "Clown Runner",
    "Flaty Boss Runner", "Footballer Runner", "Goalkeeper Runner", "Hero Runner",   "Hockey Runner",
    "Karate Runner",     "Repairer Runner",   "Roller Runner",     "Skater Runner", "Skier Runner",
    "Tennis Runner",     "Volleyball Runner"};
// The names shown in the confirmation ("Unlock <name>?"), the preview models' object names.
constexpr std::array<const char*, menus::MainMenu::kModelCount> kDisplayNames = {
    "Amazon", "Baseball", "BioHazzard", "Boxer",  "Clown",  "Flaty Boss", "Footballer", "Goal Keeper", "Hero",
    "Hockey", "Karate",   "Repairer",   "Roller", "Skater", "Skier",      "Tennis",     "Volleyball"};
// Menu idles, by character.
constexpr std::array<int, menus::MainMenu::kModelCount> kIdles = {1, 2, 3, 4, 5, 0, 1, 2, 3,
                                                                  4, 5, 0, 1, 2, 3, 4, 5};

// The colour of each character's face disc in the strips.
Color FaceColor(int k) {
    // Each channel is a triangle wave over the hue, shifted by about a third, so neighbouring
    // runners get related but different colours. The cast drops the whole part and keeps x in 0 to
    // 1, and d rises to 0.5 at the middle and falls again, which holds a channel between 0.35 and
    // 0.95. For k = 0 the offsets 0, 0.33 and 0.66 give d = 0, 0.33 and 0.34, so the colour is
    // about (0.35, 0.75, 0.76).
    float hue = static_cast<float>(k) / static_cast<float>(menus::MainMenu::kModelCount);
    auto channel = [hue](float offset) {
        float x = hue + offset;
        x -= static_cast<float>(static_cast<int>(x));
        float d = x < 0.5f ? x : 1.f - x;
        return 0.35f + 1.2f * d;
    };
    return {channel(0.f), channel(0.33f), channel(0.66f), 1.f};
}

// Helpers that create a named child object, give it a rect and its component, and return a
// reference for the caller to adjust. The struct holds nothing but the engine reference, so a
// handler must capture the object it needs and not the Ui, which is a local of BuildMainMenu.
struct Ui {
    engine::Engine& e;

    engine::RectTransform& Rect(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                                Vec2 size) {
        return AnchoredRect(e, name, parent, anchor, position, size);
    }
    // Stretched over the parent, so the object follows the canvas or safe area when its size
    // changes, unlike Rect with its fixed size.
    GameObject& Full(const std::string& name, Transform& parent) {
        GameObject& o = e.CreateObject(name, &parent);
        o.AddComponent<engine::RectTransform>().Stretch();
        return o;
    }
    engine::Text& Label(const std::string& name, Transform& parent, std::string text, int size, Vec2 anchor,
                        Vec2 position, Vec2 box,
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
        engine::RectTransform& rt = Rect(name, parent, anchor, position, box);
        auto& t = rt.gameObject().AddComponent<engine::Text>();
        t.text = std::move(text);
        t.fontSize = size;
        t.color = Color::White();
        t.alignment = align;
        t.bold = true;
        // Text lets taps through. Otherwise a caption, which is a child lying over its button,
        // would be hit in the button's place.
        t.raycastTarget = false;
        return t;
    }
    engine::Image& Panel(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                         Color color, const char* sprite = "panel_rounded") {
        engine::RectTransform& rt = Rect(name, parent, anchor, position, size);
        // The image keeps the default raycastTarget here. Callers that lay a panel over a button
        // as decoration turn it off themselves, so a new decoration on a tile needs the same line.
        auto& image = rt.gameObject().AddComponent<engine::Image>();
        image.color = color;
        image.sprite.name = sprite;
        return image;
    }
    // A button with a centred caption and the keyboard's focus mark (a bar under it).
    engine::Button& Button(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                           Color color, const std::string& caption, int fontSize,
                           std::function<void()> onClick) {
        engine::Image& image = Panel(name, parent, anchor, position, size, color, "button_rounded");
        auto& button = image.gameObject().AddComponent<engine::Button>();
        button.onClick.AddListener(std::move(onClick));
        // Tiles and price buttons pass an empty caption and add their own texts, so no empty label
        // is made under them.
        if (!caption.empty())
            Label("Caption", image.transform(), caption, fontSize, kCenter, {0.f, 0.f}, size);
        FocusMark(button);
        return button;
    }
    // The keys' focus mark of a button: a gold bar under it, shown by the MenuKeyboard.
    void FocusMark(engine::Button& button) {
        // The bar takes the button's width from sizeDelta, with 100 as the fallback when there is
        // no rect, so the button must have its size before this runs. Button calls it for the
        // buttons made here; those of the promotion come from elsewhere and get it in BuildHome.
        auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
        float width = rect ? rect->sizeDelta.x : 100.f;
        engine::Image& focus =
            Panel("Focus", button.transform(), {0.5f, 0.f}, {0.f, -16.f}, {width, 12.f}, kGold);
        // The bar hangs below the button and could lie over a neighbour, so it takes no taps, and
        // it starts hidden because no button has the focus yet.
        focus.raycastTarget = false;
        focus.gameObject().SetActive(false);
    }
    engine::Animator& SlidingWindow(GameObject& window, Vec2 offscreen, bool startOut) {
        // The offset is where the window goes when it moves out, so its sign picks the side: the
        // home window leaves to the left and the character window to the right.
        engine::UiPanelOptions options;
        options.moveOffset = offscreen;
        auto& animator = window.AddComponent<engine::Animator>();
        animator.SetController(engine::AnimatorController::UiPanel(window.name, options));
        // Starting MoveOut at time 1, its end, puts the window off the screen at once. Played from
        // 0, it would be seen sliding away when the menu opens.
        if (startOut) animator.Play("MoveOut", 0, 1.f);
        return animator;
    }
    // Gives a pop-up the same kind of controller as a sliding window, but with the default
    // options, so no slide offset is set.
    engine::Animator& PopAnimator(GameObject& o) {
        auto& animator = o.AddComponent<engine::Animator>();
        animator.SetController(engine::AnimatorController::UiPanel(o.name));
        return animator;
    }
};

// Turns a component and one of its methods into a click handler. The handler holds a Handle, looks
// the component up at each call and does nothing when it is gone, so a button may outlive its
// target. The method must take no arguments and return void.
template <class T>
std::function<void()> Call(T& component, void (T::*operation)()) {
    Handle<T> h(&component);
    return [h, operation] {
        if (T* c = h.get()) (c->*operation)();
    };
}

// The preview models: the game's character models, each named by the character it shows.
std::vector<engine::Prefab> PreviewModels() {
    // Wraps each character prefab so that every instance gets its display name, the origin of its
    // parent as its place, and its menu idle. The index k reads kDisplayNames and kIdles
    // unchecked, so CharacterModels must give the characters in the order of those tables and no
    // more than they hold.
    std::vector<engine::Prefab> models = CharacterModels();
    for (size_t k = 0; k < models.size(); ++k)
        models[k] = [base = models[k], k](engine::Engine& e, Transform* parent) -> GameObject& {
            GameObject& model = base(e, parent);
            model.name = kDisplayNames[k];
            // The parent is the preview slot or the shop's stage, which carries the position and
            // the turning, so the model itself must stay at the local origin.
            model.transform().SetLocalPosition({0.f, 0.f, 0.f});
            if (auto* change = model.GetComponent<menus::ChangeAnimator>()) change->animationID = kIdles[k];
            return model;
        };
    return models;
}

void BuildWorld(engine::Engine& e) {
    // Textures are registered before any screen is built, since the panels and tiles made later
    // refer to them by name.
    RegisterTextures(e);
    RegisterPadlockIcon(e);
    engine::RenderSettings& settings = engine::RenderSettings::Of(e);
    settings.ambientLight = {0.55f, 0.58f, 0.66f, 1.f};
    settings.fog = false;
    CourseBuilder b(e);
    b.Visual("Pedestal", kStage + Vec3{0.f, -0.1f, 0.f}, {1.8f, 0.2f, 1.8f}, Color{0.2f, 0.22f, 0.3f, 1.f},
             engine::MeshKind::Cylinder);
    b.Visual("Rooftop", {0.f, -0.25f, 4.f}, {30.f, 0.1f, 20.f}, Color{0.45f, 0.44f, 0.46f, 1.f});
    GameObject& sun = e.CreateObject("Sun");
    sun.AddComponent<engine::Light>().color = {1.f, 0.95f, 0.88f, 1.f};
    sun.transform().SetEulerAngles({45.f, -30.f, 0.f});
    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40.f;
    camera.farClipPlane = 200.f;
    // The camera stays at x = 0 and looks straight ahead, tilted 6 degrees, so the stage at x =
    // 1.7 appears about 18 degrees to the right (1.7 aside over 5.2 ahead). This leaves the left
    // half to the buttons; turning the camera to the stage would put the runner behind them.
    cam.transform().SetPositionAndRotation({0.f, 1.35f, -5.2f}, engine::math::Euler(6.f, 0.f, 0.f));
}

// The notes that the builders pass along. A pointer is null until its builder has run, and a
// handler made earlier than that keeps the null it copied. The struct lives on BuildMainMenu's
// stack, so handlers must copy the pointers they need and never capture the struct by reference.
struct MenuParts {
    menus::MainMenu* menu = nullptr;
    menus::MainMenuManager* home = nullptr;
    menus::CharacterSelection* shop = nullptr;
    menus::LevelSelection* grid = nullptr;
    menus::LoadiingScree* loading = nullptr;
    GameObject* homeWindow = nullptr;
    GameObject* characterWindow = nullptr;
    GameObject* shopWindow = nullptr;
    GameObject* gridPanel = nullptr;
    GameObject* openWorldPanel = nullptr;
    GameObject* previewSlot = nullptr;
    GameObject* shopStage = nullptr;
    menus::MenuKeyboard* keys = nullptr;
    GameObject* gamesList = nullptr;   // the window of the whole list of the maker's games
    GameObject* promoPanel = nullptr;  // the big promotion panel (one game's banner)
    // The order in each list is the order in which the keyboard page gets the buttons. In
    // gamesListButtons and promoPanelButtons the close button has to be last, because the page's
    // back action presses back().
    std::vector<Handle<engine::Button>> homeButtons, characterButtons, shopButtons, gridButtons,
        openWorldButtons, confirmButtons, gamesListButtons, promoPanelButtons;
};

// Opens the loading screen on a scene: the level grid's choice, or a given build index.
std::function<void()> OpenLoading(MenuParts& p, bool fromGrid, int scene) {
    // The handle is taken when the handler is made and not when it runs, so BuildLoadingScreen
    // must have set p.loading before this is called.
    Handle<menus::LoadiingScree> loading(p.loading);
    return [loading, fromGrid, scene] {
        menus::LoadiingScree* screen = loading.get();
        // A second tap while the screen is already open is ignored; it could otherwise change the
        // scene in the middle of a load.
        if (!screen || screen->gameObject().activeSelf()) return;
        screen->isLevels = fromGrid;
        // For the grid the index is left alone, since the tile has already passed its choice to
        // LevelSelection. Both fields are set before the screen is activated, because its
        // components wake at that moment.
        if (!fromGrid) screen->currentLevelIndex = scene;
        screen->gameObject().SetActive(true);
    };
}

// A descendant of `root` by name, inactive ones too.
GameObject* FindChild(GameObject& root, std::string_view name) {
    // The search goes depth first: a child is compared, then everything below it, then the next
    // child. The first match wins, the root itself is not compared, and null means that no
    // descendant has the name.
    for (Transform* child : root.transform().children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (GameObject* found = FindChild(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// Null is accepted, so a handler works even when one of the objects it switches was never made.
void Toggle(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

// Fills the home window, which must already exist. The handlers copy the level grid, the
// open-world panel, the shop, its stage and the preview slot out of p, so all of these have to be
// built first.
void BuildHome(Ui& ui, Transform& canvas, MenuParts& p) {
    (void)canvas;
    GameObject& window = *p.homeWindow;
    engine::Animator& slide = ui.SlidingWindow(window, {-kSlideDistance, 0.f}, false);
    p.menu->mainMenuWindow = &slide;
    auto& home = window.AddComponent<menus::MainMenuManager>();
    p.home = &home;

    ui.Label("Title", window.transform(), "PARKOUR ROOFTOPS", 96, kTopLeft, {80.f, -40.f}, {1100.f, 120.f},
             engine::TextAnchor::MiddleLeft);
    ui.Label("Subtitle", window.transform(), "race the city's roofs", 40, kTopLeft, {84.f, -155.f},
             {900.f, 60.f}, engine::TextAnchor::MiddleLeft)
        .color = Color{0.85f, 0.9f, 1.f, 0.9f};
    engine::Image& goldBack =
        ui.Panel("GoldPanel", window.transform(), kTopRight, {-60.f, -60.f}, {360.f, 100.f}, kCounterBack);
    ui.Panel("CoinIcon", goldBack.transform(), {0.f, 0.5f}, {20.f, 0.f}, {64.f, 64.f}, kGold, "circle");
    home.coinText = &ui.Label("GoldText", goldBack.transform(), "0", 56, {1.f, 0.5f}, {-24.f, 0.f},
                              {250.f, 90.f}, engine::TextAnchor::MiddleRight);

    Transform& w = window.transform();
    Vec2 size{560.f, 90.f};
    // A running y for the button column: each step is the height of the button plus a gap. PLAY
    // takes 130 + 22 = 152 and the others 90 + 16 = 106, so the tops lie at -230, -382, -488, -594
    // and -700.
    float x = 80.f, y = -230.f, step = 106.f;
    menus::MainMenu& menu = *p.menu;
    engine::Button& play = ui.Button("PlayButton", w, kTopLeft, {x, y}, {560.f, 130.f}, kOrange, "PLAY", 72,
                                     Call(menu, &menus::MainMenu::LoadLevel));
    y -= 152.f;
    Handle<menus::MainMenuManager> h(&home);
    GameObject* grid = p.gridPanel;
    engine::Button& levels =
        ui.Button("RooftopButton", w, kTopLeft, {x, y}, size, kBlue, "ROOFTOP LEVELS", 44, [h, grid] {
            // The mode is chosen before the panel opens: 0 for the rooftop levels here and 1 for
            // the open world below. The panel covers the home window, which stays active and shows
            // dimmed behind it.
            if (menus::MainMenuManager* m = h.get()) m->SelectMode(0);
            Toggle(grid, true);
        });
    y -= step;
    GameObject* openWorld = p.openWorldPanel;
    engine::Button& world =
        ui.Button("OpenWorldButton", w, kTopLeft, {x, y}, size, kPurple, "OPEN WORLD", 44, [h, openWorld] {
            if (menus::MainMenuManager* m = h.get()) m->SelectMode(1);
            Toggle(openWorld, true);
        });
    y -= step;
    engine::Button& characters =
        ui.Button("CharactersButton", w, kTopLeft, {x, y}, size, kGreen, "CHARACTERS", 44,
                  Call(menu, &menus::MainMenu::EnableCharacterSelectionWindow));
    y -= step;
    GameObject* shop = p.shopWindow;
    GameObject* slot = p.previewSlot;
    GameObject* stage = p.shopStage;
    Handle<menus::CharacterSelection> shopScreen(p.shop);
    engine::Button& shopButton =
        ui.Button("ShopButton", w, kTopLeft, {x, y}, size, kGreen, "SHOP", 44,
                  [shop, slot, stage, shopScreen, home = &window] {
                      // The preview slot and the shop's stage stand in the same place, so one is
                      // switched off as the other comes on, or two runners would overlap.
                      // SelectPlayer comes last, when the shop and its stage are active, and opens
                      // the shop on the runner saved in the preferences.
                      home->SetActive(false);
                      Toggle(slot, false);
                      Toggle(stage, true);
                      Toggle(shop, true);
                      if (menus::CharacterSelection* s = shopScreen.get())
                          s->SelectPlayer(play::ReadChosenCharacter(s->engine().prefs()));
                  });
    engine::Button& privacy = ui.Button("PrivacyButton", w, {0.f, 0.f}, {80.f, 40.f}, {360.f, 70.f}, kGrey,
                                        "PRIVACY POLICY", 30, Call(menu, &menus::MainMenu::PP));
    // QUIT ends at 470 + 170 = 640, level with the right edge of the button column (80 + 560). The
    // more-games panel starts at 650, so widening either one closes the gap of 10 units.
    engine::Button& quit = ui.Button("QuitButton", w, {0.f, 0.f}, {470.f, 40.f}, {170.f, 70.f}, kGrey, "QUIT",
                                     30, Call(menu, &menus::MainMenu::QuitGame));
    // The maker's other games: the more-games panel, and an icon beside the gold. The panel keeps to
    // the right of the buttons' column, which a 4:3 tablet's narrower canvas brings closer.
    GameObject& moreGames = promotion::BuildMoreGamesPanel(
        ui.e, ui.Rect("MoreGamesPanel", w, {0.f, 0.f}, {650.f, 20.f}, {580.f, 330.f}).transform());
    GameObject& icon = promotion::BuildInGameIcon(ui.e, w, kTopRight, {-460.f, -50.f}, 120.f);
    p.homeButtons = {&play, &levels, &world, &characters, &shopButton, &privacy, &quit};
    // The keys reach the promotion too: after QUIT, the panel's games, SEE ALL and the icon.
    for (Transform* child : moreGames.transform().children())
        if (auto* button = child->gameObject().GetComponent<engine::Button>()) {
            // These buttons were not made by Ui::Button and so have no focus mark yet. Without one
            // the keys could stand on a button with nothing to show it.
            ui.FocusMark(*button);
            p.homeButtons.emplace_back(button);
        }
    if (auto* button = icon.GetComponent<engine::Button>()) {
        ui.FocusMark(*button);
        p.homeButtons.emplace_back(button);
    }
    // The big promotion panel: its banner, then the close button.
    if (promotion::MenuAdPage* page = promotion::MenuAdPage::instance) {
        // When there is no promotion page, promoPanel stays null and BuildMainMenu adds no
        // keyboard page for it.
        p.promoPanel = &page->gameObject();
        // Either control may be missing, and a null is skipped. The banner comes first and the
        // close button second, which keeps the close button at the end of the list.
        for (GameObject* control : {page->MenuAdImg ? &page->MenuAdImg->gameObject() : nullptr,
                                    FindChild(page->gameObject(), "Close")})
            if (auto* button = control ? control->GetComponent<engine::Button>() : nullptr) {
                ui.FocusMark(*button);
                p.promoPanelButtons.emplace_back(button);
            }
    }
    // The whole list that SEE ALL opens: its games, then CLOSE.
    auto* panel = moreGames.GetComponent<promotion::MoreGamesPanel>();
    // The search includes inactive objects, as the full list is closed at this point. The panel on
    // the home screen has the same component type and is skipped, otherwise its buttons would land
    // in the wrong page.
    for (promotion::MoreGamesPanel* list : ui.e.FindObjectsOfType<promotion::MoreGamesPanel>(true)) {
        if (list == panel) continue;
        p.gamesList = &list->gameObject();
        for (Transform* child : list->transform().children())
            if (auto* button = child->gameObject().GetComponent<engine::Button>()) {
                ui.FocusMark(*button);
                p.gamesListButtons.emplace_back(button);
            }
    }
}

// The character window's and the shop's grid of runners: six tiles a row, each large enough for a
// finger (150 canvas units: 168 px on a 2400x1080 phone, 61 dp at density 2.75, the 440 dpi of such
// a phone; 50 dp on a 1280x720 one at density 2).
constexpr int kGridColumns = 6;
constexpr float kTile = 150.f;
// Tiles repeat every 150 + 14 = 164 units. TileAt and GridSize both build on these constants, so a
// change here keeps the tiles inside their panel.
constexpr float kTileGap = 14.f;
constexpr float kGridMargin = 16.f;
constexpr Vec2 kGridAt{60.f, -205.f};  // top left of the grid in its window
// Dark, for the light sky behind the hints.
constexpr Color kHintColor{0.08f, 0.13f, 0.28f, 0.95f};

Vec2 GridSize() {
    // Rounds up to whole rows: 17 runners in 6 columns give (17 + 5) / 6 = 3. The width is then 2
    // x 16 + 6 x 150 + 5 x 14 = 1002 and the height 2 x 16 + 3 x 150 + 2 x 14 = 510.
    int rows = (menus::MainMenu::kModelCount + kGridColumns - 1) / kGridColumns;
    auto span = [](int n) {
        return 2.f * kGridMargin + static_cast<float>(n) * kTile + static_cast<float>(n - 1) * kTileGap;
    };
    return {span(kGridColumns), span(rows)};
}

// Below the grid: where the window's buttons go.
float BelowGrid() {
    // With three rows this is -205 - 510 - 24 = -739. It follows the number of runners, so a
    // fourth row pushes the buttons down by 164 without any change here.
    return kGridAt.y - GridSize().y - 24.f;
}

// One tile of a grid: the character's colour, its name and price, and a padlock over the colour
// while it is locked.
struct Tile {
    // Pointers into the objects of one tile, for the caller to hand to its own component. The
    // struct owns nothing and is dropped once the wiring is done.
    engine::Button* button = nullptr;
    engine::Text* price = nullptr;
    engine::Image* padlock = nullptr;  // the dimmed face with the padlock on it
};

// The top left corner of tile k in its grid.
Vec2 TileAt(int k) {
    // Tiles fill a row from the left and then go down. For k = 7 the column is 1 and the row 1,
    // which gives (16 + 164, -16 - 164) = (180, -180).
    int column = k % kGridColumns, row = k / kGridColumns;
    return {kGridMargin + static_cast<float>(column) * (kTile + kTileGap),
            -kGridMargin - static_cast<float>(row) * (kTile + kTileGap)};
}

// Shared by the character window and the shop. The caller supplies the click handler and fills in
// the price, which is left empty here because the two windows write it in different ways.
Tile BuildTile(Ui& ui, Transform& grid, const std::string& name, int k, std::function<void()> onClick) {
    Vec2 at = TileAt(k);
    Tile tile;
    tile.button = &ui.Button(name, grid, kTopLeft, at, {kTile, kTile}, kBlue, "", 0, std::move(onClick));
    Transform& t = tile.button->transform();
    ui.Panel("Face", t, {0.5f, 1.f}, {0.f, -10.f}, {70.f, 70.f}, FaceColor(k), "circle").raycastTarget =
        false;
    ui.Label("Name", t, kDisplayNames[static_cast<size_t>(k)], 24, {0.5f, 0.f}, {0.f, 38.f}, {kTile, 32.f});
    tile.price = &ui.Label("Price", t, "", 26, {0.5f, 0.f}, {0.f, 6.f}, {kTile, 32.f});
    tile.price->color = kGold;
    // Same anchor, offset and size as the face, and made after it, so it covers the face exactly
    // and dims it. If the face moves or grows, this has to follow.
    engine::Image& shade = ui.Panel("Lock", t, {0.5f, 1.f}, {0.f, -10.f}, {70.f, 70.f},
                                    Color{0.02f, 0.03f, 0.08f, 0.62f}, "circle");
    shade.raycastTarget = false;
    engine::Image& padlock = ui.Panel("Padlock", shade.transform(), kCenter, {0.f, 2.f}, {50.f, 50.f},
                                      Color{1.f, 0.86f, 0.35f, 1.f});
    padlock.sprite.texture = std::string(kPadlockTexture);
    padlock.raycastTarget = false;
    // The shade is returned and not the icon: switching the parent off hides the padlock with it
    // and shows the face at full colour.
    tile.padlock = &shade;
    return tile;
}

engine::Image& BuildGrid(Ui& ui, Transform& window, const char* name) {
    return ui.Panel(name, window, kTopLeft, kGridAt, GridSize(), kDark);
}

// A caption under the stage's feet, which follows the stage's place on the screen.
engine::RectTransform& StagePlate(Ui& ui, Transform& window, const MenuParts& p, Vec2 size) {
    engine::RectTransform& plate = ui.Rect("StagePlate", window, kBottom, {0.f, 40.f}, size);
    auto& caption = plate.gameObject().AddComponent<menus::StageCaption>();
    // The preview slot serves for the shop's plate too. It is inactive while the shop is open, but
    // it stands at the same position as the shop's stage, so the caption lands in the right place.
    caption.stage = p.previewSlot;
    // The frame is the rect of the window's parent, the safe area, so the window must already have
    // its parent when the plate is made.
    caption.frame = window.parent()->gameObject().GetComponent<engine::RectTransform>();
    return plate;
}

// The name and the price (or "OWNED") of the runner on the stage, under its feet.
void BuildStagePlate(Ui& ui, Transform& window, const MenuParts& p, engine::Text*& name,
                     engine::Text*& price) {
    // The two labels are handed back through the reference parameters and start empty; the caller
    // stores them in MainMenu, which has the runner's data.
    engine::RectTransform& plate = StagePlate(ui, window, p, {560.f, 130.f});
    name = &ui.Label("RunnerName", plate.transform(), "", 52, {0.5f, 1.f}, {0.f, 0.f}, {560.f, 66.f});
    price = &ui.Label("RunnerPrice", plate.transform(), "", 44, {0.5f, 0.f}, {0.f, 0.f}, {560.f, 60.f});
    price->color = kGold;
}

// The gold counter for the character window and the shop. It returns the figure's label, which
// reads 0 until the GoldLabel that the caller attaches writes the balance.
engine::Text& GoldBadge(Ui& ui, Transform& parent) {
    engine::Image& back =
        ui.Panel("GoldPanel", parent, kTopRight, {-60.f, -40.f}, {320.f, 90.f}, kCounterBack);
    ui.Panel("CoinIcon", back.transform(), {0.f, 0.5f}, {18.f, 0.f}, {56.f, 56.f}, kGold, "circle");
    return ui.Label("GoldText", back.transform(), "0", 48, {1.f, 0.5f}, {-22.f, 0.f}, {220.f, 80.f},
                    engine::TextAnchor::MiddleRight);
}

// A wide button with its caption on the left and a price with a coin on the right.
engine::Button& PriceButton(Ui& ui, Transform& parent, const char* name, Vec2 at, Vec2 size, Color color,
                            const char* caption, std::function<void()> onClick, engine::Text*& price) {
    // The price label goes back through the last parameter and is empty until the owning component
    // fills it. The caption gets 55 percent of the width, so a long one needs a wider button to
    // keep clear of the coin.
    engine::Button& button = ui.Button(name, parent, kTopLeft, at, size, color, "", 0, std::move(onClick));
    Transform& t = button.transform();
    ui.Label("Caption", t, caption, 56, {0.f, 0.5f}, {30.f, 0.f}, {size.x * 0.55f, size.y},
             engine::TextAnchor::MiddleLeft);
    ui.Panel("Coin", t, {1.f, 0.5f}, {-190.f, 0.f}, {44.f, 44.f}, kGold, "circle").raycastTarget = false;
    price = &ui.Label("Price", t, "", 52, {1.f, 0.5f}, {-24.f, 0.f}, {160.f, size.y},
                      engine::TextAnchor::MiddleRight);
    return button;
}

// One roster entry of the character window's grid: its tile, whose padlock is the entry's lock
// icon, and its banner.
void BuildRosterEntry(Ui& ui, Transform& grid, int k, MenuParts& p) {
    // The same k indexes ModelIDs, the roster keys, kPrices and the tile's place, so these orders
    // must agree. The tile's object is named by its roster key, while the visible name comes from
    // kDisplayNames.
    auto v = static_cast<menus::MainMenu::ModelIDs>(k);
    Handle<menus::MainMenu> menu(p.menu);
    Tile tile = BuildTile(ui, grid, std::string(play::keys::Roster[static_cast<size_t>(k)]), k, [menu, v] {
        if (menus::MainMenu* m = menu.get()) m->ChangeTo(v);
    });
    int price = kPrices[static_cast<size_t>(k)];
    // A price of 0 reads FREE, as for the Repairer at index 11; index 0 reads 1500. This is text
    // only: the cost itself is passed on below as a number.
    tile.price->text = price == 0 ? "FREE" : fmt::format("{}", price);
    engine::Image& banner =
        ui.Panel("Unlocked", tile.button->transform(), kTopRight, {-6.f, -6.f}, {84.f, 30.f}, kGreen);
    banner.raycastTarget = false;
    ui.Label("BannerText", banner.transform(), "OWNED", 20, kCenter, {0.f, 0.f}, {84.f, 30.f});
    // The type that sets the idle on a preview model serves here as the roster entry, holding the
    // cost and the objects that show the locked and the owned state.
    auto& change = tile.button->gameObject().AddComponent<menus::ChangeAnimator>();
    change.costToUnlock = price;
    change.locker = tile.padlock;
    change.unlockedBanner = &banner.gameObject();
    // Entries are added in rising k, so the position in allModels is the runner's ModelIDs value.
    p.menu->allModels.emplace_back(&change);
    p.characterButtons.emplace_back(tile.button);
}

void BuildCharacterWindow(Ui& ui, Transform& canvas, MenuParts& p) {
    GameObject& window = ui.Full("CharacterSelectionWindow", canvas);
    p.characterWindow = &window;
    menus::MainMenu& menu = *p.menu;
    // The window starts out on the right and stays active there. Whether it is open is therefore
    // told by MainMenu's flag and not by its active state, as the keyboard pages at the end rely
    // on.
    menu.CharacterSelectionWindow = &ui.SlidingWindow(window, {kSlideDistance, 0.f}, true);
    Transform& w = window.transform();
    ui.Label("Heading", w, "CHARACTERS", 80, kTopLeft, {300.f, -40.f}, {900.f, 110.f},
             engine::TextAnchor::MiddleLeft);
    engine::Button& back = ui.Button("BackButton", w, kTopLeft, {60.f, -50.f}, {200.f, 90.f}, kGrey, "< BACK",
                                     36, Call(menu, &menus::MainMenu::GoBackToMainMenu));
    menu.coinInfo = &GoldBadge(ui, w);
    // Gold spent in the shop shows here too.
    window.AddComponent<menus::GoldLabel>().text = menu.coinInfo;
    ui.Label("Hint", w, "Pick a runner. Locked ones are unlocked with gold.", 32, kTopLeft, {300.f, -145.f},
             {1100.f, 50.f}, engine::TextAnchor::MiddleLeft)
        .color = kHintColor;

    engine::Image& grid = BuildGrid(ui, w, "RosterGrid");
    for (int k = 0; k < menus::MainMenu::kModelCount; ++k) BuildRosterEntry(ui, grid.transform(), k, p);

    engine::Text* price = nullptr;
    engine::Button& unlock =
        PriceButton(ui, w, "UnlockButton", {kGridAt.x, BelowGrid()}, {560.f, 120.f}, kOrange, "UNLOCK",
                    Call(menu, &menus::MainMenu::ToggleAcknowledgement), price);
    menu.unlockButton = &unlock.gameObject();
    // The label has to be stored before BuildStagePlate, which reuses the same local variable for
    // the price under the stage.
    menu.unlockButtonPrice = price;
    engine::Text* name = nullptr;
    BuildStagePlate(ui, w, p, name, price);
    menu.previewName = name;
    menu.previewPrice = price;
    // The two buttons come after the tiles, so that index k in the list is still the tile of
    // runner k.
    p.characterButtons.emplace_back(&unlock);
    p.characterButtons.emplace_back(&back);
}

void BuildPopUps(Ui& ui, Transform& canvas, MenuParts& p) {
    menus::MainMenu& menu = *p.menu;
    // The confirmation shades the window under it and takes the taps there.
    GameObject& confirmation = ui.Full("UnlockConfirmation", canvas);
    confirmation.AddComponent<engine::Image>().color = Color{0.f, 0.f, 0.f, 0.55f};
    // Beyond the safe area too: the shade covers a notch's side of the screen as well.
    confirmation.GetComponent<engine::RectTransform>()->sizeDelta = {kSlideDistance, kSlideDistance};
    engine::Image& confirm = ui.Panel("Window", confirmation.transform(), kCenter, {0.f, 40.f},
                                      {860.f, 480.f}, Color{0.08f, 0.12f, 0.22f, 1.f});
    // The shade, and not the window inside it, is what MainMenu shows and hides, so the dimming
    // and the question come and go together.
    menu.acknowledgement = &confirmation;
    menu.acknowledgementAnimator = &ui.PopAnimator(confirmation);
    Transform& c = confirm.transform();
    menu.unlockInfo = &ui.Label("Question", c, "Unlock ?", 64, {0.5f, 1.f}, {0.f, -30.f}, {820.f, 90.f});
    // The price beside a coin, and what the player has.
    ui.Panel("Coin", c, {0.5f, 1.f}, {-80.f, -145.f}, {60.f, 60.f}, kGold, "circle").raycastTarget = false;
    menu.unlockCostInfo = &ui.Label("Price", c, "", 64, {0.5f, 1.f}, {86.f, -130.f}, {240.f, 90.f},
                                    engine::TextAnchor::MiddleLeft);
    menu.unlockCostInfo->color = kGold;
    menu.unlockBalanceInfo = &ui.Label("Balance", c, "", 38, {0.5f, 1.f}, {0.f, -225.f}, {820.f, 56.f});
    engine::Button& yes = ui.Button("YesButton", c, {0.5f, 0.f}, {-180.f, 40.f}, {300.f, 110.f}, kGreen,
                                    "YES", 56, Call(menu, &menus::MainMenu::Unlock));
    engine::Button& no = ui.Button("NoButton", c, {0.5f, 0.f}, {180.f, 40.f}, {300.f, 110.f}, kGrey, "NO", 56,
                                   Call(menu, &menus::MainMenu::ToggleAcknowledgement));
    // Hidden once its contents are made and wired. MainMenu opens it through
    // ToggleAcknowledgement, which NO calls as well.
    confirmation.SetActive(false);
    p.confirmButtons = {&yes, &no};

    // The two messages below have no buttons. They sit beside the confirmation on the pop-up
    // canvas and not inside it, so they can show while the confirmation is closed.
    engine::Image& poor = ui.Panel("NotEnoughGold", canvas, kCenter, {0.f, 60.f}, {820.f, 220.f},
                                   Color{0.55f, 0.1f, 0.1f, 0.95f});
    ui.Label("Message", poor.transform(), "Not enough gold!", 64, kCenter, {0.f, 0.f}, {800.f, 200.f});
    ui.PopAnimator(poor.gameObject());
    poor.gameObject().SetActive(false);
    menu.popUpMessage = &poor.gameObject();

    engine::Image& done = ui.Panel("UnlockedMessage", canvas, kCenter, {0.f, 60.f}, {1000.f, 220.f},
                                   Color{0.1f, 0.45f, 0.2f, 0.95f});
    menu.popUpMessage2Text =
        &ui.Label("Message", done.transform(), "", 56, kCenter, {0.f, 0.f}, {980.f, 200.f});
    ui.PopAnimator(done.gameObject());
    done.gameObject().SetActive(false);
    menu.popUpMessage2 = &done.gameObject();
}

// Leaves the shop for the home screen, whose stage shows the player's runner again.
std::function<void()> CloseShop(MenuParts& p) {
    // Copied out of p one by one, because the handler runs long after p is gone. The home window
    // must exist by now, though its contents are built later.
    GameObject* shop = p.shopWindow;
    GameObject* slot = p.previewSlot;
    GameObject* stage = p.shopStage;
    GameObject* home = p.homeWindow;
    Handle<menus::MainMenu> menu(p.menu);
    return [shop, slot, stage, home, menu] {
        Toggle(shop, false);
        Toggle(home, true);
        Toggle(stage, false);
        Toggle(slot, true);
        // Called after the preview slot is active again, so that the runner is shown on a live
        // stage. The shop's keyboard page repeats these steps for the back key, and a change here
        // belongs there too.
        if (menus::MainMenu* m = menu.get()) m->ShowChosenCharacter();
    };
}

void BuildShop(Ui& ui, Transform& canvas, MenuParts& p, engine::Engine& e) {
    GameObject& window = ui.Full("ShopWindow", canvas);
    p.shopWindow = &window;
    // Switched off before its components are added, so that they do not wake while the shop is
    // still half wired.
    window.SetActive(false);
    auto& slideIn = window.AddComponent<menus::DOMove>();
    slideIn.duration = 0.35f;
    slideIn.IgnorTimeScele = true;
    slideIn.enableRectPos = {0.f, 0.f, 0.f};
    slideIn.disableRectPos = {0.f, -1080.f, 0.f};
    // Matches disableRectPos, so the first opening also slides up from 1080 units below and does
    // not start in place.
    window.GetComponent<engine::RectTransform>()->anchoredPosition = {0.f, -1080.f};
    auto& shop = window.AddComponent<menus::CharacterSelection>();
    p.shop = &shop;
    p.menu->characterShop = &shop;
    shop.startingEntry = play::defaults::FirstStartCharacter;
    Transform& w = window.transform();
    ui.Label("Heading", w, "SHOP", 80, kTopLeft, {300.f, -40.f}, {600.f, 110.f},
             engine::TextAnchor::MiddleLeft);
    engine::Button& back =
        ui.Button("BackButton", w, kTopLeft, {60.f, -50.f}, {200.f, 90.f}, kGrey, "< BACK", 36, CloseShop(p));
    engine::Text& gold = GoldBadge(ui, w);
    // The shop shows the balance as the home screen does: refreshed every frame.
    window.AddComponent<menus::GoldLabel>().text = &gold;
    ui.Label("Hint", w, "Buy a runner with gold or win it with a video.", 32, kTopLeft, {300.f, -145.f},
             {1100.f, 50.f}, engine::TextAnchor::MiddleLeft)
        .color = kHintColor;

    // The runner on show: its name under the stage, and its price or "Purchased". (The tiles' colours
    // stand for the portraits; the stage shows the runner itself.)
    engine::RectTransform& plate = StagePlate(ui, w, p, {620.f, 130.f});
    shop.SelectedPlayerName =
        &ui.Label("RunnerName", plate.transform(), "", 52, {0.5f, 1.f}, {0.f, 0.f}, {620.f, 66.f});
    shop.selectedPlayerPrice =
        &ui.Label("RunnerPrice", plate.transform(), "", 44, {0.5f, 0.f}, {0.f, 0.f}, {560.f, 60.f});
    shop.selectedPlayerPrice->color = kGold;

    engine::Image& grid = BuildGrid(ui, w, "ShopGrid");
    Handle<menus::CharacterSelection> h(&shop);
    for (int k = 0; k < menus::MainMenu::kModelCount; ++k) {
        // The highlight is a frame around the tile: made first, it is drawn behind it.
        constexpr float kFrame = 8.f;
        // The frame sticks out 8 units on every side: for tile 0 at (16, -16) it starts at (8, -8)
        // and measures 150 + 2 x 8 = 166. It takes no taps, as its rim reaches into the gap
        // between tiles.
        engine::Image& highlight =
            ui.Panel("Selected", grid.transform(), kTopLeft, TileAt(k) + Vec2{-kFrame, kFrame},
                     {kTile + 2.f * kFrame, kTile + 2.f * kFrame}, kGold);
        highlight.raycastTarget = false;
        Tile tile = BuildTile(ui, grid.transform(), kShopNames[static_cast<size_t>(k)], k, [h, k] {
            if (menus::CharacterSelection* s = h.get()) s->SelectPlayer(k);
        });
        Transform& t = tile.button->transform();
        engine::Image& tick = ui.Panel("Tick", t, kTopRight, {-8.f, -8.f}, {30.f, 30.f}, kGreen, "circle");
        tick.raycastTarget = false;

        // Every runner gets its own model under the shop's stage, all at the same spot. They start
        // inactive, since only the selected one may be seen.
        GameObject& model = e.Instantiate(PreviewModels()[static_cast<size_t>(k)], &p.shopStage->transform());
        model.SetActive(false);
        menus::PlayerSelection entryData;
        entryData.playerName = kShopNames[static_cast<size_t>(k)];
        entryData.player = &model;
        entryData.playerSprite.name = "circle";
        // The frame, the tick and the lock are handed over as objects, so the shop can show a
        // state by switching them on and off without knowing the tile's layout.
        entryData.selectedImg = &highlight.gameObject();
        entryData.tickImg = &tick.gameObject();
        entryData.lockImg = &tile.padlock->gameObject();
        entryData.price = kPrices[static_cast<size_t>(k)];
        entryData.priceText = tile.price;
        // The position in playerSelection must be k: the tile's handler passes k to SelectPlayer,
        // and the home screen's shop button passes the saved character's number to the same
        // method.
        shop.playerSelection.push_back(std::move(entryData));
        p.shopButtons.emplace_back(tile.button);
    }

    Vec2 buttons{kGridAt.x, BelowGrid()};
    engine::Text* buyPrice = nullptr;
    engine::Button& buy = PriceButton(ui, w, "BuyButton", buttons, {440.f, 120.f}, kOrange, "BUY",
                                      Call(shop, &menus::CharacterSelection::BuyCharacter), buyPrice);
    shop.buyPriceText = buyPrice;
    engine::Button& video =
        ui.Button("WatchVideoButton", w, kTopLeft, buttons + Vec2{470.f, 0.f}, {440.f, 120.f}, kPurple,
                  "WATCH VIDEO", 48, Call(shop, &menus::CharacterSelection::ShowRewardVideo));
    // SELECT takes exactly the place and size of BUY, so only one of them may be visible at a
    // time. The shop component gets both objects to switch between them; the video button stands
    // 440 + 30 = 470 units to the right.
    engine::Button& select = ui.Button("SelectButton", w, kTopLeft, buttons, {440.f, 120.f}, kGreen, "SELECT",
                                       56, Call(shop, &menus::CharacterSelection::PlayerSelected));
    shop.buyBtn = &buy.gameObject();
    shop.rewardBtn = &video.gameObject();
    shop.selectedBtn = &select.gameObject();
    p.shopButtons.insert(p.shopButtons.end(), {&buy, &video, &select, &back});

    auto message = [&](const char* name, const char* text, Color color, float seconds) -> GameObject& {
        engine::Image& panel = ui.Panel(name, w, kCenter, {0.f, 120.f}, {900.f, 180.f}, color);
        ui.Label("Message", panel.transform(), text, 52, kCenter, {0.f, 0.f}, {880.f, 160.f});
        // Hidden before AutoDisable is added, so that its time does not start to run while the
        // menu is being built.
        panel.gameObject().SetActive(false);
        panel.gameObject().AddComponent<menus::AutoDisable>().DisableTime = seconds;
        return panel.gameObject();
    };
    shop.insufficientPanel =
        &message("InsufficientPanel", "Not enough gold!", Color{0.55f, 0.1f, 0.1f, 0.95f}, 2.f);
    shop.rewardNotAvailable = &message("RewardNotAvailable", "No video right now. Try again soon.",
                                       Color{0.3f, 0.3f, 0.35f, 0.95f}, 2.f);
    shop.confettiParticles = &message("Confetti", "* UNLOCKED *", Color{0.1f, 0.45f, 0.2f, 0.95f}, 1.5f);
    window.SetActive(false);
}

// A shade over the whole screen under a panel that opens over the home screen: the home screen's
// buttons show dimmed beside the panel on a wide screen, and a tap there must not open a second one.
// The panel goes into the shade's safe area (the second value).
std::pair<GameObject&, Transform&> ModalBlocker(Ui& ui, const char* name, Transform& canvas) {
    GameObject& o = ui.Full(name, canvas);
    o.AddComponent<engine::Image>().color = kModalShade;
    // The first value is what callers open and close, shade and all; the second is only the parent
    // for the panel. The shade stays outside the safe area so that it also covers the strip beside
    // a notch.
    return {o, engine::SafeArea::Create(ui.e, o.transform()).transform()};
}

void BuildLevelGrid(Ui& ui, Transform& canvas, MenuParts& p) {
    auto [blocker, safe] = ModalBlocker(ui, "LevelGrid", canvas);
    // A lambda in C++17 cannot capture a structured binding, so the back button's handler captures
    // this plain reference. It refers to the object itself, which lives on after the function
    // returns.
    GameObject& o = blocker;
    engine::Image& panel = ui.Panel("LevelGridPanel", safe, kCenter, {0.f, 0.f}, {1400.f, 820.f},
                                    Color{0.06f, 0.09f, 0.16f, 1.f});
    p.gridPanel = &o;
    auto& grid = o.AddComponent<menus::LevelSelection>();
    p.grid = &grid;
    Transform& t = panel.transform();
    ui.Label("Heading", t, "ROOFTOP LEVELS", 72, {0.5f, 1.f}, {0.f, -30.f}, {1000.f, 100.f});
    Handle<menus::LevelSelection> h(&grid);
    // Made once and copied into every tile's handler: a tile first notes its level in the grid,
    // then opens the same loading screen.
    std::function<void()> load = OpenLoading(p, /*fromGrid=*/true, 0);
    // Made before the loop, because the hint on each tile keeps a pointer to this one shared line.
    engine::Text& lockLine = ui.Label("LockedLine", t, "", 40, {0.5f, 0.f}, {0.f, 50.f}, {1300.f, 60.f});
    lockLine.color = kGold;
    for (int i = 0; i < play::scenes::LevelCount; ++i) {
        int column = i % 5, row = i / 5;
        // Five columns around the centre, 250 apart, which leaves gaps of 40 between tiles of 210.
        // For i = 7 the column is 2 and the row 1, so the tile is centred at (0, -160).
        Vec2 at{(static_cast<float>(column) - 2.f) * 250.f, 90.f - static_cast<float>(row) * 250.f};
        engine::Button& button = ui.Button(fmt::format("Level{}", i + 1), t, kCenter, at, {210.f, 210.f},
                                           kBlue, fmt::format("{}", i + 1), 88, [h, i, load] {
                                               // The level must be selected before load runs, since
                                               // the loading screen is told to take the grid's
                                               // choice. Tiles count from 0 here, while their names
                                               // and captions count from 1.
                                               if (menus::LevelSelection* g = h.get()) g->SelectBtn(i);
                                               load();
                                           });
        engine::Image& current =
            ui.Panel("Current", button.transform(), {0.5f, 1.f}, {0.f, 22.f}, {150.f, 40.f}, kOrange);
        current.raycastTarget = false;
        ui.Label("Text", current.transform(), "NEXT", 26, kCenter, {0.f, 0.f}, {150.f, 40.f});
        // Opaque, so that the number under it does not show; a padlock: a ring (a metal disc with the
        // shade's colour inside) whose lower half the wide body hides, and a keyhole.
        engine::Image& lock =
            ui.Panel("Lock", button.transform(), kCenter, {0.f, 0.f}, {210.f, 210.f}, kLockShade);
        // The cover fills the whole tile, so it has to let taps through to the button, where the
        // hint below sits.
        lock.raycastTarget = false;
        Transform& l = lock.transform();
        // The disc is 84 x 96 and the hole 52 x 64, which leaves a rim of 16 all round. The ring
        // reaches from -26 to 70 in height and the body's top edge lies at -32 + 42 = 10, so only
        // the arch above the body shows.
        ui.Panel("Shackle", l, kCenter, {0.f, 22.f}, {84.f, 96.f}, kLockMetal, "circle").raycastTarget =
            false;
        ui.Panel("ShackleHole", l, kCenter, {0.f, 22.f}, {52.f, 64.f}, kLockShade, "circle").raycastTarget =
            false;
        engine::Image& body = ui.Panel("Body", l, kCenter, {0.f, -32.f}, {116.f, 84.f}, kLockMetal);
        body.raycastTarget = false;
        ui.Panel("Keyhole", body.transform(), kCenter, {0.f, 6.f}, {20.f, 20.f}, kLockShade, "circle")
            .raycastTarget = false;
        ui.Panel("KeySlot", body.transform(), kCenter, {0.f, -10.f}, {8.f, 24.f}, kLockShade, "")
            .raycastTarget = false;
        // A tap on the locked tile shakes it and says how to open it.
        auto& hint = button.gameObject().AddComponent<menus::LockedLevelHint>();
        // For i = 2 this reads "Level 3 is locked: win level 2 first".
        hint.message = fmt::format("Level {} is locked: win level {} first", i + 1, i);
        hint.line = &lockLine;
        // These three lists run in parallel: entry i of each belongs to level i + 1, so a tile
        // must add to all of them in the same pass.
        grid.levelsBtn.emplace_back(&button);
        grid.lockedImages.emplace_back(&lock.gameObject());
        grid.currentMarks.emplace_back(&current.gameObject());
        p.gridButtons.emplace_back(&button);
    }
    engine::Button& back = ui.Button("BackButton", t, {0.f, 1.f}, {40.f, -40.f}, {200.f, 90.f}, kGrey,
                                     "< BACK", 36, [&o] { o.SetActive(false); });
    p.gridButtons.emplace_back(&back);
    o.SetActive(false);
}

void BuildOpenWorldPanel(Ui& ui, Transform& canvas, MenuParts& p) {
    auto [blocker, safe] = ModalBlocker(ui, "OpenWorldPanel", canvas);
    GameObject& o = blocker;
    engine::Image& panel = ui.Panel("OpenWorldWindow", safe, kCenter, {0.f, 0.f}, {1200.f, 600.f},
                                    Color{0.1f, 0.06f, 0.16f, 0.96f});
    p.openWorldPanel = &o;
    Transform& t = panel.transform();
    ui.Label("Heading", t, "OPEN WORLD", 72, {0.5f, 1.f}, {0.f, -30.f}, {1000.f, 100.f});
    // Open-world scenes have no grid, so these handlers carry a build index and switch isLevels
    // off each time. The loading screen must exist already, as in the level grid.
    engine::Button& bricks = ui.Button("BricksButton", t, kCenter, {-250.f, -40.f}, {420.f, 220.f}, kPurple,
                                       "BRICKS", 60, OpenLoading(p, false, play::scenes::OpenWorldBricks));
    engine::Button& industrial =
        ui.Button("IndustrialButton", t, kCenter, {250.f, -40.f}, {420.f, 220.f}, kPurple, "INDUSTRIAL", 60,
                  OpenLoading(p, false, play::scenes::OpenWorldIndustrial));
    engine::Button& back = ui.Button("BackButton", t, {0.f, 1.f}, {40.f, -40.f}, {200.f, 90.f}, kGrey,
                                     "< BACK", 36, [&o] { o.SetActive(false); });
    p.openWorldButtons = {&bricks, &industrial, &back};
    o.SetActive(false);
}

void BuildLoadingScreen(Ui& ui, Transform& canvas, MenuParts& p) {
    engine::Image& screen = ui.Panel("LoadingScreen", canvas, kCenter, {0.f, 0.f}, {0.f, 0.f},
                                     Color{0.03f, 0.04f, 0.08f, 1.f}, "");
    // Replaces the zero size given above, so the backdrop covers the entire canvas and not just
    // the safe area.
    screen.gameObject().GetComponent<engine::RectTransform>()->Stretch();
    GameObject& o = screen.gameObject();
    o.SetActive(false);  // closed until a level is chosen; its components wake when it opens
    auto& loading = o.AddComponent<menus::LoadiingScree>();
    p.loading = &loading;
    loading.EventMessage = "Level_Loading_Screen";
    loading.isLevels = true;
    Transform& t = screen.transform();
    ui.Label("Heading", t, "LOADING", 72, {0.5f, 1.f}, {0.f, -60.f}, {1000.f, 100.f});
    // The loading-screen MREC shows here when there is one (the ads manager centres it): the place
    // is kept free, and an empty one draws nothing.
    ui.Rect("MrecSlot", t, kCenter, {0.f, 40.f}, {640.f, 540.f});
    engine::Image& back =
        ui.Panel("BarBack", t, kBottom, {0.f, 150.f}, {1200.f, 56.f}, Color{1.f, 1.f, 1.f, 0.15f});
    engine::Image& fill =
        ui.Panel("BarFill", back.transform(), kCenter, {0.f, 0.f}, {1200.f, 56.f}, kOrange, "bar_fill");
    // Progress is shown by how much of the bar is drawn, from 0 to 1, and not by changing its
    // width. It starts empty, in step with the label's 0%.
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.SetFillAmount(0.f);
    loading.LoadingImg = &fill;
    loading.LoadingText = &ui.Label("Percent", t, "0%", 48, kBottom, {0.f, 230.f}, {400.f, 70.f});
    o.SetActive(false);
}

}  // namespace

void BuildMainMenu(engine::Engine& e) {
    // Run first (no splash before it), the menu brings the monetization package and starts it, so that
    // its loading screens and breaks use the real package.
    if (!coinlume::AdsManager::instance) {
        EnsureAdsPackage(e, Attribution::AtOnce);
        e.CreateObject("AdsStarter").AddComponent<AdsLabStarter>();
    }
    AdOverlayView::Ensure(e);
    AddSoundManager(e);
    BuildWorld(e);

    MenuParts p;
    GameObject& menuObject = e.CreateObject("MainMenu");
    auto& menu = menuObject.AddComponent<menus::MainMenu>();
    p.menu = &menu;
    menu.privacyPolicyUrl = std::string(kPrivacyPolicyUrl);
    // The models and the names added in the next line follow the same character order, so one
    // index serves for both.
    menu.modelsToSpawn = PreviewModels();
    for (const char* name : kDisplayNames) menu.modelNames.emplace_back(name);
    GameObject& slot = e.CreateObject("PreviewSlot");
    slot.transform().SetPosition(kStage);
    slot.transform().SetEulerAngles({0.f, 200.f, 0.f});
    // At 25 degrees a second a full turn takes 14.4 seconds. The slot turns and not the model, so
    // a newly shown runner goes on from the current angle.
    slot.AddComponent<menus::TurnTable>().degreesPerSecond = 25.f;
    menu.spawnLocation = &slot;
    p.previewSlot = &slot;
    // A second stage for the shop's models, with the same place, angle and speed. Keeping them
    // apart from the preview slot lets the shop switch all its runners off by switching one
    // object.
    GameObject& stage = e.CreateObject("ShopStage");
    stage.transform().SetPosition(kStage);
    stage.transform().SetEulerAngles({0.f, 200.f, 0.f});
    stage.AddComponent<menus::TurnTable>().degreesPerSecond = 25.f;
    p.shopStage = &stage;

    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    Transform& canvas = canvasObject.transform();
    Ui ui{e};
    // The panels that the home screen opens are made before it (it keeps their handles); they sit on a
    // canvas above the home and character windows, the loading screen on one above all.
    GameObject& windows = e.CreateObject("Windows");
    windows.AddComponent<engine::Canvas>().sortingOrder = -1;
    // Every screen's controls keep out of a notch; the loading screen's backdrop covers all of it.
    Transform& safeWindows = engine::SafeArea::Create(e, windows.transform()).transform();
    // Only the empty window is made here. The shop's back button copies this pointer, and the home
    // screen's buttons in turn need the shop, so the window comes first and its contents last.
    p.homeWindow = &ui.Full("MainMenuWindow", safeWindows);
    GameObject& overlay = engine::SafeArea::Create(e, canvas, "Overlay").gameObject();
    GameObject& loadingCanvas = e.CreateObject("LoadingCanvas");
    loadingCanvas.AddComponent<engine::Canvas>().sortingOrder = 5;
    // Built first of the panels, as the handlers of the level grid and the open world take their
    // handle to it when they are made.
    BuildLoadingScreen(ui, loadingCanvas.transform(), p);
    BuildLevelGrid(ui, canvas, p);
    BuildOpenWorldPanel(ui, canvas, p);
    BuildShop(ui, overlay.transform(), p, e);
    // Hidden after BuildShop has put the models under it. The shop button shows it, and leaving
    // the shop hides it again.
    stage.SetActive(false);

    BuildHome(ui, safeWindows, p);
    BuildCharacterWindow(ui, safeWindows, p);
    GameObject& popups = e.CreateObject("PopUps");
    popups.AddComponent<engine::Canvas>().sortingOrder = 1;
    BuildPopUps(ui, engine::SafeArea::Create(e, popups.transform()).transform(), p);

    // Keys: the screen on top takes them.
    auto& keys = canvasObject.AddComponent<menus::MenuKeyboard>();
    Handle<menus::MainMenu> m(&menu);
    // Tests activeInHierarchy, so a window also counts as closed when one of its parents is off. A
    // null object or one that is gone counts as closed too.
    auto open = [](GameObject* o) {
        Handle<GameObject> h(o);
        return [h] { return h && h->activeInHierarchy(); };
    };
    auto close = [](GameObject* o) {
        Handle<GameObject> h(o);
        return [h] {
            if (h) h->SetActive(false);
        };
    };
    GameObject* slotObject = &slot;
    GameObject* stageObject = &stage;
    // The order of the pages matters, front screen first: the home page's test stays true while a
    // panel lies over it. An entry holds a name, the test for being open, the buttons, the columns
    // and the back action. Loading has no buttons and no back action, so it takes the keys and
    // does nothing with them.
    keys.pages.push_back({"Loading", open(&p.loading->gameObject()), {}, 1, {}});
    // The page is added only when the panel exists and has buttons, since back() on an empty list
    // is undefined. The same holds for the list of games below.
    if (p.promoPanel && !p.promoPanelButtons.empty())
        keys.pages.push_back({"PromotionPanel", open(p.promoPanel), p.promoPanelButtons, 2,
                              [close = p.promoPanelButtons.back()] {
                                  if (engine::Button* b = close.get()) b->Press();
                              }});
    if (p.gamesList && !p.gamesListButtons.empty())
        keys.pages.push_back(
            {"MoreGamesList", open(p.gamesList), p.gamesListButtons, 4, [close = p.gamesListButtons.back()] {
                 if (engine::Button* b = close.get()) b->Press();
             }});
    // Needs the acknowledgement set by BuildPopUps, one reason why the pages are made last. Going
    // back does the same as NO.
    keys.pages.push_back({"Confirmation", open(menu.acknowledgement.get()), p.confirmButtons, 2,
                          Call(menu, &menus::MainMenu::ToggleAcknowledgement)});
    keys.pages.push_back({"LevelGrid", open(p.gridPanel), p.gridButtons, 5, close(p.gridPanel)});
    keys.pages.push_back(
        {"OpenWorld", open(p.openWorldPanel), p.openWorldButtons, 3, close(p.openWorldPanel)});
    keys.pages.push_back({"Shop", open(p.shopWindow), p.shopButtons, kGridColumns,
                          [shop = p.shopWindow, slotObject, stageObject, home = p.homeWindow, m] {
                              Toggle(shop, false);
                              Toggle(home, true);
                              Toggle(stageObject, false);
                              Toggle(slotObject, true);
                              if (menus::MainMenu* menu = m.get()) menu->ShowChosenCharacter();
                          }});
    // A window that has slid out is still active, so this page and the home page look at the flag
    // in MainMenu. The two tests are opposites, so one of them holds as long as the menu exists.
    keys.pages.push_back({"Characters", [m] { return m && m->characterWindowOpen; }, p.characterButtons,
                          kGridColumns, Call(menu, &menus::MainMenu::GoBackToMainMenu)});
    keys.pages.push_back({"Home", [m] { return m && !m->characterWindowOpen; }, p.homeButtons, 1,
                          Call(menu, &menus::MainMenu::QuitGame)});
    (void)keys;
}

}  // namespace content

namespace content {

namespace {
// Opens one of the menu's screens a few frames after the menu starts, as a player's taps would.
class MenuScreenOpener : public engine::Component {
public:
    // One of "levels", "levels-locked", "characters", "shop", "unlock" or "loading". Any other
    // text leaves the home screen as it is.
    std::string screen;
    void Update() override {
        ++frames_;
        // Must stand before the return below, which lets only frame 3 through. The grid is opened
        // in frame 3, so it has had two frames to settle before the tap.
        if (screen == "levels-locked" && frames_ == 5) TapLevel(3);  // a locked tile, as a finger would
        // The presses run once, in the third update, when the menu has had some frames to start;
        // after that the component does nothing more.
        if (frames_ != 3) return;
        auto press = [this](const char* name) {
            if (GameObject* o = engine().Find(name))
                if (auto* b = o->GetComponent<engine::Button>()) b->Press();
        };
        if (screen == "levels" || screen == "levels-locked") press("RooftopButton");
        if (screen == "characters") {
            press("CharactersButton");
            if (menus::MainMenu* menu = menus::MainMenu::Instance) menu->ChangeToBaseball();
        }
        if (screen == "shop") {
            // The shop button selects the saved runner, so the tile has to be pressed after it.
            // The name is the one in kShopNames, which is also the tile's object name.
            press("ShopButton");
            press("Baseball Runner");  // a locked runner: its price, BUY and WATCH VIDEO
        }
        if (screen == "unlock") {
            // The window opens first and the runner is chosen next, so that UNLOCK has a runner to
            // ask about when it is pressed.
            press("CharactersButton");
            if (menus::MainMenu* menu = menus::MainMenu::Instance) menu->ChangeToBaseball();
            press("UnlockButton");
        }
        if (screen == "loading") {
            // Sets the rooftop mode and opens the grid, as a player would, before the tile of
            // level 1 starts the loading screen.
            press("RooftopButton");
            press("Level1");
        }
    }

private:
    void TapLevel(int level) {
        // Levels count from 1 here, like the tile names: TapLevel(3) finds "Level3", which is
        // index 2 in the grid. A missing tile or rect ends the call without a tap.
        GameObject* tile = engine().Find(fmt::format("Level{}", level));
        auto* rect = tile ? tile->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return;
        Vec2 at = rect->GetWorldRect().center();
        // A press and a release of the same pointer at one point make a tap that goes through the
        // event system. Unlike Press, it depends on what lies under the point, which is what a
        // locked tile's hint needs.
        engine().input().QueuePointer({0, engine::PointerPhase::Down, at});
        engine().input().QueuePointer({0, engine::PointerPhase::Up, at});
    }
    int frames_ = 0;
};
}  // namespace

void BuildMenuScreen(engine::Engine& e, const std::string& screen) {
    // The menu is built first, since the opener looks its buttons up by name and calls MainMenu's
    // instance.
    BuildMainMenu(e);
    e.CreateObject("ScreenOpener").AddComponent<MenuScreenOpener>().screen = screen;
}

}  // namespace content
