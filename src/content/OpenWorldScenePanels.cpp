/*
 * Adapts a level interface that is already built: it hides and moves HUD pieces, puts two new
 * windows in the slots of the end and failed windows, and rewires the invitation.
 * FitInterfaceToOpenWorld does this in one pass through a short-lived Panels helper, which builds
 * the widgets and turns button presses into UIManager operations. A keyboard page is found by its
 * window's object name, so a new window inherits the page of the one it replaces. The callbacks
 * hold handles, not references to the helper, because they run long after it is gone.
 */
#include "content/OpenWorldScenePanels.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/ChallengeCaption.h"
#include "content/LevelInterface.h"
#include "content/ScenePieces.h"
#include "content/VideoOfferButton.h"
#include "content/WindowOpener.h"
#include "engine/core/Log.h"
#include "engine/present/Animator.h"
#include "engine/present/AnimatorController.h"
#include "engine/present/Button.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "menus/MenuKeyboard.h"
#include "play/LevelPopupTimer.h"
#include "play/UIManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Color kWindow{0.07f, 0.1f, 0.18f, 1.f};
constexpr Color kGreen{0.16f, 0.72f, 0.34f, 1.f};
constexpr Color kBlue{0.16f, 0.45f, 0.9f, 1.f};
constexpr Color kGrey{0.34f, 0.37f, 0.44f, 1.f};
constexpr Color kGold{1.f, 0.8f, 0.18f, 1.f};
constexpr Color kInfo{0.85f, 0.88f, 1.f, 1.f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.f};

// Searches depth first, testing a child before its descendants and its later siblings, so the
// first match in that order wins where a name occurs twice. The root itself is not tested. Returns
// null when nothing below it has the name.
engine::Transform* FindDeep(engine::Transform& root, std::string_view name) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().name == name) return child;
        if (engine::Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

// Builds widgets and binds them to the UI manager and the keys. It lives only as long as
// FitInterfaceToOpenWorld runs, so nothing that stays in the scene may capture it.
class Panels {
public:
    Panels(engine::Engine& e, play::UIManager& ui) : e_(e), ui_(ui) {}

    engine::Text& Label(engine::Transform& parent, const char* name, std::string text, int size, Vec2 anchor,
                        Vec2 position, Vec2 box, Color color = Color::White()) {
        auto& t =
            AnchoredRect(e_, name, parent, anchor, position, box).gameObject().AddComponent<engine::Text>();
        t.text = std::move(text);
        t.fontSize = size;
        t.color = color;
        t.bold = true;
        t.alignment = engine::TextAnchor::MiddleCenter;
        // Button labels lie over the whole button; one that took raycasts would stand between the
        // tap and the button.
        t.raycastTarget = false;
        return t;
    }

    // A window in the middle, a little above it (the banner takes the bottom of the screen), that
    // opens and closes with the UI clips as the level's other windows do.
    GameObject& Window(engine::Transform& parent, const char* name, Vec2 size, const char* title,
                       Color titleColor) {
        GameObject& w = AnchoredRect(e_, name, parent, kCentre, {0.f, 50.f}, size).gameObject();
        auto& image = w.AddComponent<engine::Image>();
        image.color = kWindow;
        image.sprite.name = "panel_rounded";
        w.AddComponent<engine::CanvasGroup>();
        w.AddComponent<engine::Animator>().SetController(engine::AnimatorController::UiPanel(name));
        w.AddComponent<WindowOpener>();
        Label(w.transform(), "Title", title, 84, {0.5f, 1.f}, {0.f, -30.f}, {size.x - 40.f, 120.f},
              titleColor);
        return w;
    }

    engine::Button& Button(engine::Transform& parent, const char* name, const char* label, Vec2 anchor,
                           Vec2 position, Vec2 size, Color color, std::function<void()> onClick) {
        GameObject& o = AnchoredRect(e_, name, parent, anchor, position, size).gameObject();
        auto& image = o.AddComponent<engine::Image>();
        image.color = color;
        image.sprite.name = "panel_rounded";
        auto& button = o.AddComponent<engine::Button>();
        button.onClick.AddListener(std::move(onClick));
        // The size drops for long captions so that they stay within the button: "NEXT CHALLENGE"
        // has 14 characters and gets 44, "LATER" has 5 and gets 52.
        Label(o.transform(), "Label", label, std::string_view(label).size() > 10 ? 44 : 52, kCentre,
              {0.f, 0.f}, size);
        // The keys' focus bar under it, shown by the scene's keyboard layer.
        GameObject& focus =
            AnchoredRect(e_, "Focus", o.transform(), {0.5f, 0.f}, {0.f, -16.f}, {size.x, 12.f}).gameObject();
        auto& bar = focus.AddComponent<engine::Image>();
        bar.color = kGold;
        bar.raycastTarget = false;
        focus.SetActive(false);
        return button;
    }

    // Wraps a UIManager member function as a listener. The handle is looked up at each press, so a
    // press after the manager is gone does nothing.
    std::function<void()> Call(void (play::UIManager::*operation)()) {
        engine::Handle<play::UIManager> ui(&ui_);
        return [ui, operation] {
            if (play::UIManager* u = ui.get()) (u->*operation)();
        };
    }

    // Puts `screen` in place of the rooftop window in `slot` (destroyed): the keys' page of the old
    // window now serves the new one, its buttons in reading order, `first` focused when it opens.
    // Escape does nothing there, as on the rooftop end window and failed panel.
    void Replace(engine::Handle<GameObject>& slot, GameObject& screen, std::vector<engine::Button*> buttons,
                 int first) {
        // The old window's name is the key to its page, so the page is handed over before the
        // window is destroyed. An empty slot skips both steps and still receives the new screen.
        if (GameObject* old = slot.get()) {
            Keys(old->name, screen, std::move(buttons), first);
            e_.Destroy(*old);
        }
        slot = &screen;
    }

    // The keys' page of the screen that was named `name` now serves `screen` with `buttons`.
    void Keys(const std::string& name, GameObject& screen, std::vector<engine::Button*> buttons, int first,
              std::function<void()> back = {}) {
        // Takes the first page with that name, over all keyboards in the scene, and stops there.
        // The page is renamed to the new screen, so a later call must look for it under the new
        // name.
        for (menus::MenuKeyboard* keyboard : e_.FindObjectsOfType<menus::MenuKeyboard>())
            for (menus::MenuKeyboard::Page& page : keyboard->pages) {
                if (page.name != name) continue;
                page.name = screen.name;
                // The page outlives this call and may outlive the screen; through the handle, a
                // destroyed screen reads as closed.
                engine::Handle<GameObject> shown(&screen);
                page.isOpen = [shown] { return shown && shown->activeInHierarchy(); };
                page.buttons.clear();
                for (engine::Button* button : buttons) page.buttons.emplace_back(button);
                // Both indices are reset: a focus left over from the old window, say 2, would lie
                // outside a list of two buttons.
                page.firstFocus = page.focus = first;
                // Empty unless the caller passes one, which is how Replace leaves Escape without
                // effect.
                page.back = std::move(back);
                return;
            }
        // Reached only when no page matched; the screen is still usable by touch, so this is a
        // warning and the scene goes on.
        engine::Log::Warning("open world: no keys' page for {}; its buttons take taps only", name);
    }

private:
    engine::Engine& e_;
    play::UIManager& ui_;
};

// A name that is not found is passed over, so a HUD built without one of these pieces is no error.
void Hide(engine::Transform& root, std::string_view name) {
    if (engine::Transform* t = FindDeep(root, name)) t->gameObject().SetActive(false);
}

}  // namespace

// Needs a finished interface: the UI manager, its pause menu (with a parent) and its invitation
// window are used without a check, while the HUD pieces are optional. Run it once per interface,
// since it adds components and shifts positions relative to where they stand.
void FitInterfaceToOpenWorld(engine::Engine& e, LevelInterface& hud, play::LevelPopupTimer& invitation) {
    play::UIManager& ui = *hud.ui;
    Panels p(e, ui);
    // The new windows become siblings of the pause menu, so they share its canvas and scaling.
    engine::Transform& windows = *ui.pauseMenu->transform().parent();

    // The race's rank and progress mean nothing here; the challenge timer takes the top middle.
    if (ui.gameRunning) {
        engine::Transform& hudRoot = ui.gameRunning->transform();
        for (const char* name : {"PositionBack", "Position", "ProgressBack", "Progress"}) Hide(hudRoot, name);
    }
    if (ui.ShowTimer)
        if (auto* rt = ui.ShowTimer->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = {0.f, -40.f};
    if (ui.MoveInstruction) {
        if (auto* text = ui.MoveInstruction->GetComponent<engine::Text>()) {
            text->text = "Drag or WASD to walk, JUMP or Space to jump";
            text->fontSize = 48;  // one line, clear of the world's name above it
        }
        // Relative to the place the interface gave it, unlike the timer above, which gets a fixed
        // position.
        if (auto* rt = ui.MoveInstruction->GetComponent<engine::RectTransform>())
            rt->anchoredPosition.y -= 40.f;
    }

    // Won: the next challenge (through the ad break) or back to roaming.
    GameObject& won = p.Window(windows, "LevelCompleteWindow", {1000.f, 640.f}, "LEVEL COMPLETE", kGold);
    p.Label(won.transform(), "WonInfo", "Every checkpoint reached in time!", 44, kCentre, {0.f, 70.f},
            {920.f, 80.f}, kInfo);
    // The two buttons stand 460 apart and are 420 wide, which leaves a gap of 40 between them and
    // 60 at each side of the 1000 wide window.
    engine::Button& next =
        p.Button(won.transform(), "NextChallengeButton", "NEXT CHALLENGE", kBottom, {-230.f, 60.f},
                 {420.f, 130.f}, kGreen, p.Call(&play::UIManager::NextPressed));
    engine::Button& wonRoam = p.Button(won.transform(), "WonRoamButton", "ROAM", kBottom, {230.f, 60.f},
                                       {420.f, 130.f}, kGrey, p.Call(&play::UIManager::BackToRoaming));
    // Hidden only after its contents are built; from here on the UI manager opens it through the
    // slot set below.
    won.SetActive(false);
    p.Replace(ui.endGameWindow, won, {&next, &wonRoam}, 0);
    // The manager's own button references follow the swap, as the buttons of the old window go
    // with it. This panel has no retry, so that reference is emptied.
    ui.nextButton = &next.gameObject();
    ui.retryButton = {};

    // Time is up: the same level again, a video to go on where the runner stands, or roaming.
    GameObject& lost =
        p.Window(windows, "TimeIsUpWindow", {1100.f, 700.f}, "TIME IS UP", Color{1.f, 0.5f, 0.45f, 1.f});
    p.Label(lost.transform(), "LostInfo", "The countdown ran out before the last checkpoint", 40, kCentre,
            {0.f, 120.f}, {1020.f, 80.f}, kInfo);
    engine::Button& revive =
        p.Button(lost.transform(), "ReviveButton", "GO ON  (video)", kCentre, {0.f, -5.f}, {620.f, 130.f},
                 kGreen, p.Call(&play::UIManager::WatchRewardToRevive));
    engine::Button& retry =
        p.Button(lost.transform(), "RetryChallengeButton", "RETRY", kBottom, {-230.f, 55.f}, {420.f, 120.f},
                 kBlue, p.Call(&play::UIManager::RetryOpenWorldLevel));
    engine::Button& lostRoam = p.Button(lost.transform(), "LostRoamButton", "ROAM", kBottom, {230.f, 55.f},
                                        {420.f, 120.f}, kGrey, p.Call(&play::UIManager::BackToRoaming));
    // Placed on the window and not on the button, so that hiding the button leaves this
    // component's own object active.
    lost.AddComponent<VideoOfferButton>().button = &revive.gameObject();
    lost.SetActive(false);
    // Index 1 puts the first focus on RETRY, so Enter does not start a video by default.
    p.Replace(ui.LevelFailed, lost, {&revive, &retry, &lostRoam}, 1);

    // The invitation: PLAY takes it through the ad break, LATER declines; both restart its interval.
    GameObject& invite = *ui.levelSelectionPopUp;
    auto& caption = invite.AddComponent<ChallengeCaption>();
    caption.text =
        &p.Label(invite.transform(), "ChallengeCaption", "", 44, kCentre, {0.f, 50.f}, {920.f, 80.f}, kInfo);
    engine::Handle<play::LevelPopupTimer> timer(&invitation);
    engine::Handle<play::UIManager> uiHandle(&ui);
    engine::Handle<GameObject> inviteHandle(&invite);
    if (engine::Transform* playT = FindDeep(invite.transform(), "PlayChallengeButton")) {
        auto* play = playT->gameObject().GetComponent<engine::Button>();
        // The interface already gave this button an action; without the removal a press would run
        // both.
        play->onClick.RemoveAllListeners();
        play->onClick.AddListener([timer, uiHandle] {
            play::UIManager* u = uiHandle.get();
            // While the loading screen is up a choice is already under way, so a second press is
            // dropped before it touches the timer or the level.
            if (!u || (u->FakeLoading && u->FakeLoading->activeInHierarchy())) return;
            if (timer) timer->ResetTimer();
            u->SelectLevelinOpenWorld();
        });
        if (auto* rt = playT->gameObject().GetComponent<engine::RectTransform>())
            rt->anchoredPosition = {-230.f, 60.f};
    }
    // Shared by the LATER button and the Escape key. The timer is told first, then the window is
    // closed if it is still open, so a repeated call does not close it twice.
    auto later = [timer, uiHandle, inviteHandle] {
        if (timer) timer->ClosePopUp();
        if (play::UIManager* u = uiHandle.get(); u && inviteHandle && inviteHandle->activeSelf())
            u->DisableWindow(*inviteHandle);
    };
    engine::Button& laterButton = p.Button(invite.transform(), "LaterButton", "LATER", kBottom, {230.f, 60.f},
                                           {420.f, 130.f}, kGrey, later);
    // Enter takes the challenge, Escape declines it as LATER does.
    if (engine::Transform* playT = FindDeep(invite.transform(), "PlayChallengeButton"))
        p.Keys(invite.name, invite, {playT->gameObject().GetComponent<engine::Button>(), &laterButton}, 0,
               later);
    // The timer gets its window last, when both buttons and the keys are wired.
    invitation.levelPopup = &invite;
}

}  // namespace content
