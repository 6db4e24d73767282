/*
 * Builds the in-level interface in code: a HUD canvas with the joysticks and, sorted above it, a
 * canvas with the start screen, the windows and the loading screens. The Build functions create
 * pieces through one Builder and store them in play::UIManager, whose methods most of the buttons
 * call; the hint, timer and zipline pieces are also returned to the caller. Builder gathers a page
 * of keys for the screens as they are built, and BuildLevelInterface hands the sorted pages to a
 * single MenuKeyboard at the end. Order matters, because later steps read handles that earlier
 * ones stored.
 */
#include "content/LevelInterface.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "content/JoystickRig.h"
#include "content/ScenePieces.h"
#include "content/WindowOpener.h"
#include "content/WindowShade.h"
#include "engine/present/Animator.h"
#include "engine/present/AnimatorController.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/RectTransform.h"
#include "engine/present/SafeArea.h"
#include "engine/present/Text.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"
#include "menus/MenuKeyboard.h"
#include "play/DisableAfterSomeTime.h"
#include "play/ParticleControlScript.h"
#include "play/UIManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Backs the reward figure in the end window; the dimming behind open windows is kWindowShade.
constexpr Color kShade{0.f, 0.f, 0.f, 0.45f};
// Counters are opaque: the city behind (antennas, water towers) must not show through the figures.
constexpr Color kCounter{0.1f, 0.12f, 0.18f, 1.f};
constexpr Color kWindowShade{0.f, 0.f, 0.f, 0.5f};
constexpr Color kWindow{0.07f, 0.1f, 0.18f, 1.f};
constexpr Color kGreen{0.16f, 0.72f, 0.34f, 1.f};
constexpr Color kBlue{0.16f, 0.45f, 0.9f, 1.f};
constexpr Color kGrey{0.34f, 0.37f, 0.44f, 1.f};
constexpr Color kRed{0.78f, 0.16f, 0.16f, 1.f};
constexpr Color kGold{1.f, 0.8f, 0.18f, 1.f};
constexpr Vec2 kCentre{0.5f, 0.5f};
// The default button size; its height of 120 also selects the larger caption in Button.
constexpr Vec2 kButton{440.f, 120.f};
// The start screen, top to bottom, clear of each other on a 20:9 canvas (966 units high) and above
// the runners' heads (about 90 units under the middle): the level's caption, the steering hint,
// START.
constexpr float kCaptionY = 250.f, kInstructionY = 125.f, kStartY = 0.f;

// Makes the pieces the screens share and collects their keys. It is needed only while building:
// the callbacks it hands out capture a handle to the UIManager and never the Builder, so it can
// live on the stack of BuildLevelInterface.
class Builder {
public:
    Builder(engine::Engine& e, play::UIManager& ui) : e_(e), ui_(&ui) {}

    // The anchor is a fraction of the parent and the position an offset from it: anchor {1, 1}
    // with {-40, -40} lies forty units in from the top right corner.
    engine::RectTransform& Rect(const char* name, engine::Transform& parent, Vec2 anchor, Vec2 position,
                                Vec2 size) {
        return AnchoredRect(e_, name, parent, anchor, position, size);
    }

    GameObject& FullScreen(const char* name, engine::Transform& parent, Color color) {
        GameObject& o = e_.CreateObject(name, &parent);
        o.AddComponent<engine::RectTransform>().Stretch();
        o.AddComponent<engine::Image>().color = color;
        return o;
    }

    // Callers adjust the returned text where the defaults do not suit, as the gold counter does
    // with its alignment.
    engine::Text& Label(engine::Transform& parent, const char* name, std::string text, int size, Vec2 anchor,
                        Vec2 position, Vec2 box, Color color = Color::White()) {
        engine::RectTransform& rt = Rect(name, parent, anchor, position, box);
        auto& t = rt.gameObject().AddComponent<engine::Text>();
        t.text = std::move(text);
        t.fontSize = size;
        t.color = color;
        t.alignment = engine::TextAnchor::MiddleCenter;
        t.bold = true;
        // A label lies over its button or the start screen's touch area; it must let the touch
        // through to them.
        t.raycastTarget = false;
        return t;
    }

    engine::Image& Panel(engine::Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                         Color color) {
        engine::RectTransform& rt = Rect(name, parent, anchor, position, size);
        auto& image = rt.gameObject().AddComponent<engine::Image>();
        image.color = color;
        // A default that callers may replace afterwards: the coin icons turn it into "circle".
        image.sprite.name = "panel_rounded";
        return image;
    }

    // A window in the middle with a title; it opens and closes with the UI clips.
    GameObject& Window(const char* name, engine::Transform& parent, Vec2 size, const char* title,
                       Color titleColor = Color::White(), float y = 30.f) {
        // A little above the middle: the adaptive banner takes the bottom of the screen. At most 640
        // high, a window stays clear of the banner and of the counters at the top on a 20:9
        // canvas (966 units high).
        engine::Image& w = Panel(parent, name, kCentre, {0.f, y}, size, kWindow);
        w.gameObject().AddComponent<engine::CanvasGroup>();  // the clips fade the whole window
        w.gameObject().AddComponent<engine::Animator>().SetController(
            engine::AnimatorController::UiPanel(name));
        w.gameObject().AddComponent<WindowOpener>();
        // The title box is 40 units narrower than the window, so a window 760 wide leaves 720 for
        // the text. A longer title needs a wider window.
        Label(w.transform(), "Title", title, 84, {0.5f, 1.f}, {0.f, -30.f}, {size.x - 40.f, 120.f},
              titleColor);
        // Still active at this point. The caller adds the contents, hides the window and stores it
        // in the UIManager.
        return w.gameObject();
    }

    // Takes a UIManager method and forwards to the overload below, which accepts any callback.
    engine::Button& Button(engine::Transform& parent, const char* name, const char* label, Vec2 anchor,
                           Vec2 position, Color color, void (play::UIManager::*operation)(),
                           Vec2 size = kButton, bool focusMark = true) {
        return Button(parent, name, label, anchor, position, color, Call(operation), size, focusMark);
    }

    // A button with a centred caption and the keys' focus mark (a bar under it, shown by the
    // scene's MenuKeyboard).
    engine::Button& Button(engine::Transform& parent, const char* name, const char* label, Vec2 anchor,
                           Vec2 position, Color color, std::function<void()> onClick, Vec2 size = kButton,
                           bool focusMark = true) {
        engine::Image& image = Panel(parent, name, anchor, position, size, color);
        auto& button = image.gameObject().AddComponent<engine::Button>();
        button.onClick.AddListener(std::move(onClick));
        // Buttons higher than 100 units get size 56, lower ones 44. The caption box is as large as
        // the button, which keeps the text centred in it.
        Label(image.transform(), "Label", label, size.y > 100.f ? 56 : 44, kCentre, {0.f, 0.f}, size);
        if (focusMark) {
            // The bar is a child of the button, so it moves and hides with it. It hangs below the
            // button's lower edge, so stacked buttons need a gap for it.
            engine::Image& focus =
                Panel(image.transform(), "Focus", {0.5f, 0.f}, {0.f, -16.f}, {size.x, 12.f}, kGold);
            // Without this the bar would widen the touch area below the button.
            focus.raycastTarget = false;
            focus.gameObject().SetActive(false);
        }
        return button;
    }

    // Calls ui->operation() from a button or a key.
    std::function<void()> Call(void (play::UIManager::*operation)()) {
        // The handle is looked up again at each press, so a callback that outlives the UIManager
        // does nothing instead of calling through a dangling pointer.
        engine::Handle<play::UIManager> ui(ui_);
        return [ui, operation] {
            if (play::UIManager* u = ui.get()) (u->*operation)();
        };
    }

    // The keys of a screen: its buttons in reading order, the one focused when it opens, what
    // Escape does there. Lower `stack` is nearer the top when several screens show.
    void Keys(int stack, GameObject& screen, std::vector<engine::Button*> buttons, int firstFocus = 0,
              std::function<void()> back = {}, int columns = 1) {
        // Call this after the screen's buttons exist. firstFocus is an index into `buttons`, so
        // reordering that list also moves the first focus: {&yes, &stay} with 1 starts on NO.
        menus::MenuKeyboard::Page page;
        page.name = screen.name;
        engine::Handle<GameObject> shown(&screen);
        // A page counts as open while its screen is visible, parents included; a destroyed screen
        // counts as closed. Showing or hiding the object is therefore enough, with no call to the
        // keyboard.
        page.isOpen = [shown] { return shown && shown->activeInHierarchy(); };
        for (engine::Button* button : buttons) page.buttons.emplace_back(button);
        page.columns = columns;
        page.back = std::move(back);
        page.firstFocus = firstFocus;
        keys_.push_back({stack, std::move(page)});
    }
    // The pages, top first.
    std::vector<menus::MenuKeyboard::Page> TakeKeys() {
        // The sort must be stable: screens with the same stack value keep the order in which Keys
        // was called. Only the number is compared, as pages have no order of their own.
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<menus::MenuKeyboard::Page> pages;
        for (auto& [stack, page] : keys_) pages.push_back(std::move(page));
        // The pages were moved out, so the emptied entries are dropped. A page added after this
        // call would not reach the MenuKeyboard.
        keys_.clear();
        return pages;
    }

    // Calls ui->operation(argument) from a button.
    std::function<void()> With(void (play::UIManager::*operation)(int), int argument) {
        // Works as Call does, with the argument fixed when the button is built: the scenery
        // buttons pass 0 or 1 to the same method.
        engine::Handle<play::UIManager> ui(ui_);
        return [ui, operation, argument] {
            if (play::UIManager* u = ui.get()) (u->*operation)(argument);
        };
    }

private:
    engine::Engine& e_;
    play::UIManager* ui_;
    // Stack value and page, in call order until TakeKeys sorts them.
    std::vector<std::pair<int, menus::MenuKeyboard::Page>> keys_;
};

// Stacking of the screens' keys: the first open one takes them.
enum KeyStack { kLoadingKeys, kConfirmationKeys, kFailedKeys, kPopUpKeys, kEndKeys, kPauseKeys, kStartKeys };

engine::AnimatorController HudController() {
    // Starts from the panel controller the windows use unchanged and adds the transitions and
    // states particular to the HUD.
    engine::AnimatorController c = engine::AnimatorController::UiPanel("Hud");
    c.AddTransition("Start", "In");
    c.AddTransition("End", "Out");
    c.AddState("Idle", 1);
    c.AddState("CoinTextScaling", 1);
    return c;
}

engine::AnimatorController StartScreenController() {
    engine::AnimatorController c = engine::AnimatorController::UiPanel("StartScreen");
    // The one addition to the plain panel controller: a trigger that can be set on the start
    // screen's animator.
    c.AddTrigger("Percentage");
    return c;
}

// Fills both `ui` and `out`. It has to run before BuildEndWindow, which aims the coin burst at the
// gold counter made here. `openWorld` decides whether the jump button shows and whether the
// UIManager gets the checkpoint text.
void BuildHud(Builder& b, engine::Engine& e, play::UIManager& ui, engine::Transform& root,
              LevelInterface& out, bool openWorld) {
    GameObject& hud = e.CreateObject("Hud", &root);
    hud.AddComponent<engine::RectTransform>().Stretch();
    hud.AddComponent<engine::CanvasGroup>();
    hud.AddComponent<engine::Animator>().SetController(HudController());
    // Despite its name this is the HUD's Animator, not a flag.
    ui.gameRunning = hud.GetComponent<engine::Animator>();
    engine::Transform& h = hud.transform();

    // The plate comes before its label and shares its anchor, offset and size, so the figure lies
    // exactly on top of it. Change the two together.
    b.Panel(h, "PositionBack", {0.f, 1.f}, {40.f, -40.f}, {220.f, 110.f}, kCounter);
    ui.playerPos = &b.Label(h, "Position", "1st", 72, {0.f, 1.f}, {40.f, -40.f}, {220.f, 110.f});
    b.Panel(h, "ProgressBack", {0.5f, 1.f}, {0.f, -40.f}, {260.f, 80.f}, kCounter);
    ui.progressValueText = &b.Label(h, "Progress", "0%", 52, {0.5f, 1.f}, {0.f, -40.f}, {260.f, 80.f});
    // Hangs 130 units below the gold counter's offset; both are 110 high, which leaves 20 units
    // between them.
    engine::Button& pause = b.Button(h, "PauseButton", "II", {1.f, 1.f}, {-40.f, -170.f}, kGrey,
                                     &play::UIManager::TogglePause, {110.f, 110.f});
    (void)pause;

    engine::Image& hint =
        b.Panel(h, "HintPanel", kCentre, {0.f, 280.f}, {760.f, 120.f}, Color{0.05f, 0.1f, 0.2f, 0.75f});
    auto& hintAnimator = hint.gameObject().AddComponent<engine::Animator>();
    hintAnimator.SetController(engine::AnimatorController::UiPanel("HintPanel"));
    hintAnimator.SetTrigger("SlideOut");  // below the screen until the first hint slides it in
    // The hint panel and its text go out through the returned LevelInterface; the UIManager gets
    // no handle to them.
    out.hintAnimator = &hintAnimator;
    out.hintText = &b.Label(hint.transform(), "HintText", "", 56, kCentre, {0.f, 0.f}, {760.f, 120.f});

    // The click callback is empty: pressing the button does nothing until the holder of the object
    // in `ui` or `out` attaches an action.
    engine::Button& zip = b.Button(h, "ZiplineButton", "ZIPLINE", {1.f, 0.f}, {-60.f, 60.f},
                                   Color{0.98f, 0.45f, 0.16f, 1.f}, [] {}, {300.f, 150.f});
    zip.gameObject().SetActive(false);
    ui.ziplineBtn = &zip.gameObject();
    out.zipButton = &zip.gameObject();
    // Sits 180 units above the zipline button's offset. Both are 150 high, so 30 units stay free
    // when the two show together.
    engine::Button& jump = b.Button(h, "JumpButton", "JUMP", {1.f, 0.f}, {-60.f, 240.f}, kBlue,
                                    &play::UIManager::playerJump, {220.f, 150.f});
    // Elsewhere the button still exists and its object is merely inactive.
    jump.gameObject().SetActive(openWorld);

    // The challenge timer and checkpoint progress of the open world.
    engine::Image& timer = b.Panel(h, "ShowTimer", {0.5f, 1.f}, {0.f, -140.f}, {420.f, 150.f}, kCounter);
    out.timerText =
        &b.Label(timer.transform(), "TimerText", "00:00:00", 56, {0.5f, 1.f}, {0.f, -8.f}, {400.f, 70.f});
    ui.checkPointReamaing = &b.Label(timer.transform(), "CheckpointText", "Progress : 0 / 0", 36, {0.5f, 0.f},
                                     {0.f, 10.f}, {400.f, 60.f});
    timer.gameObject().SetActive(false);
    ui.ShowTimer = &timer.gameObject();
    // The label is built in either case, but outside the open world the UIManager's handle is
    // emptied, so code there must check it before writing.
    if (!openWorld) ui.checkPointReamaing = {};

    // Gold: beside the HUD, so that the end window can keep it when the HUD leaves.
    engine::Image& gold = b.Panel(root, "CoinCounter", {1.f, 1.f}, {-40.f, -40.f}, {320.f, 110.f}, kCounter);
    engine::Image& coin =
        b.Panel(gold.transform(), "CoinIcon", {0.f, 0.5f}, {18.f, 0.f}, {80.f, 80.f}, kGold);
    coin.sprite.name = "circle";
    b.Label(coin.transform(), "CoinMark", "$", 50, kCentre, {0.f, 0.f}, {80.f, 80.f},
            Color{0.55f, 0.4f, 0.f, 1.f});
    ui.coinInfo =
        &b.Label(gold.transform(), "CoinText", "0", 60, {1.f, 0.5f}, {-20.f, 0.f}, {200.f, 100.f}, kGold);
    // Replaces Label's centring: the last digit stays in place and a growing sum extends to the
    // left, towards the coin.
    ui.coinInfo->alignment = engine::TextAnchor::MiddleRight;
    // BuildEndWindow reads this handle.
    ui.coinCounter = &gold.gameObject();
}

// Unlike the windows, this screen is left active, so a level opens on it. "TAP TO PLAY" is visible
// from the start, while the steering hint and START begin hidden and are reached through the
// handles stored here.
void BuildStartScreen(Builder& b, engine::Engine& e, play::UIManager& ui, engine::Transform& root,
                      const LevelInterfaceOptions& o) {
    GameObject& screen = e.CreateObject("StartScreen", &root);
    screen.AddComponent<engine::RectTransform>().Stretch();
    screen.AddComponent<engine::CanvasGroup>();
    screen.AddComponent<engine::Animator>().SetController(StartScreenController());
    // The start screen's animator; the HUD's is kept in gameRunning.
    ui.UImanagerAnimator = screen.GetComponent<engine::Animator>();
    ui.Bg = &b.FullScreen("Bg", screen.transform(), Color{0.f, 0.f, 0.f, 0.35f});
    engine::Transform& s = engine::SafeArea::Create(e, screen.transform()).transform();
    ui.levelCaption =
        &b.Label(s, "LevelCaption", o.caption, 110, kCentre, {0.f, kCaptionY}, {1200.f, 140.f}, kGold)
             .gameObject();
    // The first tap anywhere on the screen (that a finger can reach).
    engine::Button& anywhere = b.Button(s, "GameStartButton", "", kCentre, {0.f, 0.f}, Color::Clear(),
                                        &play::UIManager::StartGamePressed, kButton, /*focusMark=*/false);
    // Replaces the kButton size passed above, so the button fills the safe area. It is created
    // before START, which therefore lies over it and receives its own touches.
    anywhere.gameObject().GetComponent<engine::RectTransform>()->Stretch();
    // The button is invisible and as large as the screen, so a press must not colour it.
    anywhere.tintEnabled = false;
    ui.gameStartButton = &anywhere.gameObject();
    // Only a caption: the tap passes through it to the button that fills the screen.
    GameObject& hand =
        b.Label(s, "HandUI", "TAP TO PLAY", 96, kCentre, {0.f, -60.f}, {1200.f, 140.f}).gameObject();
    ui.handUI = &hand;
    GameObject& move = b.Label(s, "MoveInstruction", "Drag left and right to steer", 60, kCentre,
                               {0.f, kInstructionY}, {1400.f, 90.f})
                           .gameObject();
    move.SetActive(false);
    ui.MoveInstruction = &move;
    engine::Button& start = b.Button(s, "StartBtn", "START", kCentre, {0.f, kStartY}, kGreen,
                                     &play::UIManager::StartGame, {460.f, 120.f});
    start.gameObject().SetActive(false);
    ui.StartBtn = &start.gameObject();
    // Two pages for one screen, each tied to the object whose visibility it follows: while the tap
    // caption shows, the keys press the full-screen button; once START shows, they press START.
    // Should both be visible, START wins, because its page is added first with the same stack
    // value.
    b.Keys(kStartKeys, start.gameObject(), {&start});
    b.Keys(kStartKeys, hand, {&anywhere});
}

// Builds the pause menu and the confirmation that guards its way out.
void BuildPause(Builder& b, play::UIManager& ui, engine::Transform& root) {
    GameObject& pause = b.Window("PauseMenu", root, {760.f, 640.f}, "PAUSED");
    engine::Transform& p = pause.transform();
    // The three buttons are 150 units apart and 120 high; the 30 units between them hold the focus
    // bar.
    engine::Button& resume =
        b.Button(p, "ResumeButton", "RESUME", kCentre, {0.f, 90.f}, kGreen, &play::UIManager::TogglePause);
    engine::Button& restart = b.Button(p, "RestartButton", "RESTART", kCentre, {0.f, -60.f}, kBlue,
                                       &play::UIManager::RestartCurrentScene);
    // Does not leave directly: it calls ShowPopUp, and GoToMainMenu is bound to YES in the
    // confirmation below.
    engine::Button& menu =
        b.Button(p, "MenuButton", "MAIN MENU", kCentre, {0.f, -210.f}, kGrey, &play::UIManager::ShowPopUp);
    pause.SetActive(false);
    ui.pauseMenu = &pause;

    GameObject& leave = b.Window("LeaveConfirmation", root, {1000.f, 520.f}, "LEAVE THE LEVEL?");
    engine::Transform& l = leave.transform();
    // Empty here; the wording is set through this handle.
    ui.popUpText = &b.Label(l, "PopUpText", "", 48, kCentre, {0.f, 30.f}, {900.f, 120.f});
    engine::Button& stay = b.Button(l, "NoButton", "NO", {0.5f, 0.f}, {230.f, 50.f}, kGreen,
                                    &play::UIManager::ClosePopUp, {400.f, 120.f});
    engine::Button& yes = b.Button(l, "YesButton", "YES", {0.5f, 0.f}, {-230.f, 50.f}, kRed,
                                   &play::UIManager::GoToMainMenu, {400.f, 120.f});
    leave.SetActive(false);
    ui.popUpMessageWindow = &leave;
    // Escape on the pause menu is the back key's own resume (UIManager); on the confirmation, NO.
    b.Keys(kConfirmationKeys, leave, {&yes, &stay}, 1, b.Call(&play::UIManager::ClosePopUp));
    // The pause page ranks below the confirmation in KeyStack, so with both windows open the keys
    // go to YES and NO.
    b.Keys(kPauseKeys, pause, {&resume, &restart, &menu});
}

// Offers a revival for a video, a restart or the main menu. MENU here calls GoToMainMenu at once,
// without the confirmation the pause menu goes through.
void BuildFailed(Builder& b, play::UIManager& ui, engine::Transform& root) {
    GameObject& failed =
        b.Window("LevelFailed", root, {900.f, 640.f}, "LEVEL FAILED", Color{1.f, 0.5f, 0.45f, 1.f});
    engine::Transform& f = failed.transform();
    b.Label(f, "FailedInfo", "Watch a video to go on from your last checkpoint", 34, kCentre, {0.f, 125.f},
            {860.f, 60.f});
    engine::Button& revive = b.Button(f, "ReviveButton", "REVIVE  (video)", kCentre, {0.f, 5.f}, kGreen,
                                      &play::UIManager::WatchRewardToRevive, {620.f, 150.f});
    // RETRY and MENU are 340 units apart and 300 wide, which leaves 40 between them.
    engine::Button& retry = b.Button(f, "FailedRetryButton", "RETRY", {0.5f, 0.f}, {-170.f, 60.f}, kBlue,
                                     &play::UIManager::RestartCurrentScene, {300.f, 110.f});
    engine::Button& menu = b.Button(f, "FailedMenuButton", "MENU", {0.5f, 0.f}, {170.f, 60.f}, kGrey,
                                    &play::UIManager::GoToMainMenu, {300.f, 110.f});
    failed.SetActive(false);
    ui.LevelFailed = &failed;
    // A fallen runner waits for a choice: Escape does nothing here.
    b.Keys(kFailedKeys, failed, {&revive, &retry, &menu});
}

// Builds the result window and the coin burst that goes with it. The texts set here are
// placeholders, replaced through the handles stored in `ui`.
void BuildEndWindow(Builder& b, engine::Engine& e, play::UIManager& ui, engine::Transform& root) {
    // Taller, and higher to stay clear of the banner: the HUD's counters have left by now.
    GameObject& end = b.Window("EndGameWindow", root, {1000.f, 820.f}, "RACE OVER", kGold, 50.f);
    engine::Transform& w = end.transform();
    ui.endPlayerPosition = &b.Label(w, "EndPosition", "1st", 150, kCentre, {0.f, 170.f}, {600.f, 180.f});
    ui.infoTextWindow = &b.Label(w, "InfoText", "Finish 1st to unlock the next level", 40, kCentre,
                                 {0.f, 60.f}, {900.f, 70.f}, Color{0.85f, 0.88f, 1.f, 1.f});
    engine::Image& reward = b.Panel(w, "RewardBack", kCentre, {0.f, -50.f}, {460.f, 110.f}, kShade);
    engine::Image& coin =
        b.Panel(reward.transform(), "RewardCoin", {0.f, 0.5f}, {20.f, 0.f}, {80.f, 80.f}, kGold);
    coin.sprite.name = "circle";
    ui.rewardText = &b.Label(reward.transform(), "RewardText", "+0", 72, {1.f, 0.5f}, {-30.f, 0.f},
                             {320.f, 100.f}, kGold);
    // The left place lies 460 units from MENU, and with buttons 400 wide 60 units stay free.
    engine::Button& next = b.Button(w, "NextButton", "NEXT", {0.5f, 0.f}, {-230.f, 60.f}, kGreen,
                                    &play::UIManager::NextPressed, {400.f, 130.f});
    engine::Button& retry = b.Button(w, "RetryButton", "RETRY", {0.5f, 0.f}, {-230.f, 60.f}, kBlue,
                                     &play::UIManager::RestartCurrentScene, {400.f, 130.f});
    engine::Button& menu = b.Button(w, "EndMenuButton", "MENU", {0.5f, 0.f}, {230.f, 60.f}, kGrey,
                                    &play::UIManager::GoToMainMenu, {400.f, 130.f});
    end.SetActive(false);
    ui.endGameWindow = &end;
    // Both objects are handed over as built, still active, so the choice between them has to be
    // made before the window opens.
    ui.nextButton = &next.gameObject();
    ui.retryButton = &retry.gameObject();
    // NEXT and RETRY share a place and only one shows; the back key does nothing after the finish.
    b.Keys(kEndKeys, end, {&next, &retry, &menu});

    // The coin burst flies from the middle of the screen to the gold counter.
    GameObject& burst = e.CreateObject("CoinExplosion");
    auto& ps = burst.AddComponent<engine::ParticleSystem>();
    ps.main.loop = false;
    // Together with the emission rate of zero below, this keeps the system silent until code asks
    // it for particles. Activating the object alone shows no coins.
    ps.main.playOnAwake = false;
    ps.main.duration = 1.f;
    ps.main.startLifetime = 3.f;
    ps.main.startSpeed = {150.f, 400.f};
    ps.main.startSize = 24.f;
    // An upper limit on live coins: a larger request is cut to 100.
    ps.main.maxParticles = 100;
    ps.emission.rateOverTime = 0.f;
    auto& fly = burst.AddComponent<play::ParticleControlScript>();
    fly.pTime = 0.8f;
    // The target is the counter's RectTransform, taken once here. If BuildHud had not run yet, the
    // handle would be empty and reachPos would stay unset.
    if (ui.coinCounter) fly.reachPos = ui.coinCounter->GetComponent<engine::RectTransform>();
    burst.SetActive(false);
    ui.coinExplosion = &burst;
    ui.coinExplosionSettings = &fly;
}

// The windows here share kPopUpKeys, so if two were open at once, the one built first would take
// the keys.
void BuildZonePopUps(Builder& b, play::UIManager& ui, engine::Transform& root) {
    GameObject& character = b.Window("CharacterSelectionPopUp", root, {1000.f, 640.f}, "NEW RUNNER!");
    engine::Transform& c = character.transform();
    b.Label(c, "CharacterInfo", "Watch a video and race on as the runner in the zone", 40, kCentre,
            {0.f, 80.f}, {920.f, 80.f});
    engine::Button& take =
        b.Button(c, "WatchCharacterButton", "WATCH VIDEO", {0.5f, 0.f}, {-230.f, 60.f}, kGreen,
                 &play::UIManager::WatchRewardVideoToSelectCharacter, {420.f, 130.f});
    engine::Button& skipCharacter =
        b.Button(c, "SkipCharacterButton", "NO THANKS", {0.5f, 0.f}, {230.f, 60.f}, kGrey,
                 &play::UIManager::NotSelectTheCharacter, {420.f, 130.f});
    character.SetActive(false);
    ui.CharacterSelectionPopUp = &character;
    // Focus starts on WATCH VIDEO, and Escape does the same as NO THANKS.
    b.Keys(kPopUpKeys, character, {&take, &skipCharacter}, 0,
           b.Call(&play::UIManager::NotSelectTheCharacter));

    // Offers a change of scenery: 0 stands for the rooftops and 1 for the open world. The same
    // pair of numbers means something else in the next window, where it picks the world.
    GameObject& env = b.Window("EnvSelectionPopUp", root, {1200.f, 640.f}, "CHANGE THE SCENERY?");
    engine::Transform& v = env.transform();
    b.Label(v, "EnvInfo", "Watch a video to race the next rooftop or roam the open world", 40, kCentre,
            {0.f, 110.f}, {1120.f, 70.f});
    engine::Button& rooftops =
        b.Button(v, "RooftopButton", "ROOFTOPS", kCentre, {-280.f, -20.f}, kBlue,
                 b.With(&play::UIManager::WatchRewardVideoToSelectEnv, 0), {480.f, 130.f});
    engine::Button& openWorld =
        b.Button(v, "OpenWorldButton", "OPEN WORLD", kCentre, {280.f, -20.f}, kGreen,
                 b.With(&play::UIManager::WatchRewardVideoToSelectEnv, 1), {480.f, 130.f});
    engine::Button& skip = b.Button(v, "SkipEnvButton", "NO THANKS", {0.5f, 0.f}, {0.f, 50.f}, kGrey,
                                    &play::UIManager::NotSelectTheEnv, {420.f, 110.f});
    env.SetActive(false);
    ui.EnvSelectionPopUp = &env;
    // The first focus is index 2, NO THANKS, so a confirm key pressed as the window opens declines
    // rather than starting a video.
    b.Keys(kPopUpKeys, env, {&rooftops, &openWorld, &skip}, 2, b.Call(&play::UIManager::NotSelectTheEnv));

    GameObject& world = b.Window("ShowPopUpEnvSelection", root, {1200.f, 560.f}, "CHOOSE A WORLD");
    engine::Transform& ww = world.transform();
    engine::Button& bricks = b.Button(ww, "BricksButton", "BRICKS", kCentre, {-280.f, -40.f}, kRed,
                                      b.With(&play::UIManager::SelectOpenWorldEnv, 0), {480.f, 150.f});
    engine::Button& industrial =
        b.Button(ww, "IndustrialButton", "INDUSTRIAL", kCentre, {280.f, -40.f}, kGrey,
                 b.With(&play::UIManager::SelectOpenWorldEnv, 1), {480.f, 150.f});
    world.SetActive(false);
    ui.ShowPopUpEnvSelection = &world;
    // No back action is given: the window has no button to decline, and the player picks one of
    // the two worlds.
    b.Keys(kPopUpKeys, world, {&bricks, &industrial});

    // The celebration of a switch or a won challenge: hides itself after a while.
    engine::Image& party = b.Panel(root, "ConfettiPanel", {0.5f, 1.f}, {0.f, -170.f}, {760.f, 130.f},
                                   Color{0.55f, 0.2f, 0.75f, 0.85f});
    b.Label(party.transform(), "ConfettiText", "NEW LOOK!", 80, kCentre, {0.f, 0.f}, {760.f, 130.f}, kGold);
    // The component sits on the panel itself, so its countdown belongs to the object it hides.
    party.gameObject().AddComponent<play::DisableAfterSomeTime>().confetiPanel = true;
    party.gameObject().SetActive(false);
    ui.Show_Confettiparticle = &party.gameObject();

    GameObject& invite = b.Window("LevelSelectionPopUp", root, {1000.f, 560.f}, "NEW CHALLENGE!");
    engine::Button& go = b.Button(invite.transform(), "PlayChallengeButton", "PLAY", {0.5f, 0.f}, {0.f, 60.f},
                                  kGreen, &play::UIManager::SelectLevelinOpenWorld, {420.f, 130.f});
    invite.SetActive(false);
    ui.levelSelectionPopUp = &invite;
    // PLAY is the only button, and Escape has no action here.
    b.Keys(kPopUpKeys, invite, {&go});
}

// Builds the cover for ad breaks and the loading screen. They hang directly under the screens'
// root rather than the safe area, so they also cover the strip beside a notch.
void BuildLoading(Builder& b, play::UIManager& ui, engine::Transform& root) {
    // Opaque: a pop-up under the ad break must not print through its text.
    GameObject& fake = b.FullScreen("FakeLoading", root, Color{0.03f, 0.05f, 0.1f, 1.f});
    b.Label(fake.transform(), "FakeLoadingText", "Loading...", 90, kCentre, {0.f, 0.f}, {1200.f, 140.f});
    fake.SetActive(false);
    ui.FakeLoading = &fake;

    GameObject& loading = b.FullScreen("LoadingScreen", root, Color{0.03f, 0.05f, 0.1f, 1.f});
    b.Label(loading.transform(), "LoadingTitle", "LOADING", 110, kCentre, {0.f, 80.f}, {1200.f, 150.f},
            kGold);
    // Begins at "0%" and is updated through this handle.
    ui.loadingText =
        &b.Label(loading.transform(), "LoadingText", "0%", 80, kCentre, {0.f, -60.f}, {600.f, 120.f});
    loading.SetActive(false);
    ui.LoadingScreen = &loading;
}

}  // namespace

// Builds the whole interface once per scene and returns the pieces the level wires up itself. The
// steps follow what each one needs: the HUD before the windows, the windows before the shade's
// list, and the keyboard last.
LevelInterface BuildLevelInterface(engine::Engine& e, const LevelInterfaceOptions& options) {
    LevelInterface out;
    // Buttons and joysticks get their touches through the event system, so the scene needs one.
    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& ui = canvasObject.AddComponent<play::UIManager>();
    out.ui = &ui;
    // Controls and touch areas keep out of a notch; the screens' shades still cover all of it.
    GameObject& hudSafe = engine::SafeArea::Create(e, canvasObject.transform()).gameObject();
    // The open world flag is passed as `manual`, so that mode keeps the manual stick active and
    // the others the automatic one. The sticks come before the HUD, whose buttons must lie above
    // their large touch areas.
    Joysticks sticks = BuildJoysticks(e, hudSafe, options.openWorld);
    ui.AutoJoyStick = sticks.autoStick;
    ui.ManualJoystick = sticks.manualStick;
    // One Builder serves all the functions below, since the key pages gather inside it.
    Builder b(e, ui);
    BuildHud(b, e, ui, hudSafe.transform(), out, options.openWorld);

    // The screens lie above the HUD and the joysticks, whose touch areas cover half the screen.
    GameObject& screens = e.CreateObject("ScreensCanvas");
    // Lifts this canvas over the first one, whose order is left at its default.
    screens.AddComponent<engine::Canvas>().sortingOrder = 5;
    engine::Transform& root = screens.transform();
    BuildStartScreen(b, e, ui, root, options);
    // Created after the start screen and before the windows, so it darkens the former and stays
    // behind the latter.
    GameObject& shade = b.FullScreen("WindowShade", root, kWindowShade);
    shade.SetActive(false);
    engine::Transform& windows = engine::SafeArea::Create(e, root, "Windows").transform();
    BuildZonePopUps(b, ui, windows);
    BuildPause(b, ui, windows);
    BuildFailed(b, ui, windows);
    BuildEndWindow(b, e, ui, windows);
    // Its list is filled from the handles in `ui`, so this has to follow the functions that build
    // those windows. A new window must be added to the list to be shaded.
    auto& shading = screens.AddComponent<WindowShade>();
    shading.shade = &shade;
    // Not the end window: the gold it counts up flies to the counter, which stays bright.
    for (const engine::Handle<GameObject>& w :
         {ui.pauseMenu, ui.popUpMessageWindow, ui.LevelFailed, ui.CharacterSelectionPopUp,
          ui.EnvSelectionPopUp, ui.ShowPopUpEnvSelection, ui.levelSelectionPopUp})
        shading.windows.push_back(w);
    // Comes after the windows under the same root, so the loading screens cover them.
    BuildLoading(b, ui, root);
    // The ad break and the loading screen take the keys from the screens under them.
    b.Keys(kLoadingKeys, *ui.FakeLoading, {});
    // An empty button list is intended: the page is open while the screen shows and leaves the
    // keys nothing to press.
    b.Keys(kLoadingKeys, *ui.LoadingScreen, {});
    // Must stay behind the last Keys call, because TakeKeys hands over what has been gathered so
    // far and empties the list.
    screens.AddComponent<menus::MenuKeyboard>().pages = b.TakeKeys();
    return out;
}

}  // namespace content
