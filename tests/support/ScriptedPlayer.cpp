#include "support/ScriptedPlayer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Gui.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"

namespace journey {
namespace {

// The stick's travel at a 1920-pixel-wide screen: the joystick's ring is 300 canvas units across.
constexpr float kStickTravel = 150.f;
constexpr size_t kScreenTexts = 24;  // a failure's screen lists at most this many texts
constexpr int kSettleFrames = 120;   // at most this long for a control to stand still before a tap

bool Under(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

bool Drawn(const engine::Graphic& g) {
    if (!g.isActiveAndEnabled()) return false;
    engine::Canvas* canvas = g.canvas();
    if (!canvas || !canvas->isActiveAndEnabled()) return false;
    return g.drawnColor().a * engine::CanvasGroup::EffectOn(g.gameObject()).alpha > 0.05f;
}

bool OnScreen(const engine::Rect& r, const engine::Application& app) {
    return r.x + r.width > 0 && r.y + r.height > 0 && r.x < static_cast<float>(app.screenWidth) &&
           r.y < static_cast<float>(app.screenHeight);
}

// The label a person reads on a button: the first text drawn on it.
std::string LabelOf(const engine::GameObject& o) {
    for (engine::Text* t : o.GetComponentsInChildren<engine::Text>())
        if (Drawn(*t) && !t->text.empty()) return t->text;
    return "";
}

SDL_Keycode KeycodeOf(engine::Key key) {
    switch (key) {
        case engine::Key::Back:
            return SDLK_ESCAPE;
        case engine::Key::Jump:
            return SDLK_SPACE;
        case engine::Key::Submit:
            return SDLK_RETURN;
        case engine::Key::Left:
            return SDLK_LEFT;
        case engine::Key::Right:
            return SDLK_RIGHT;
        case engine::Key::Up:
            return SDLK_UP;
        case engine::Key::Down:
            return SDLK_DOWN;
        case engine::Key::NetworkToggle:
            return SDLK_F9;
    }
    return SDLK_UNKNOWN;
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(engine::Engine& engine) : e_(engine), translator_(engine) {
    translator_.SetScreen(e_.application().screenWidth, e_.application().screenHeight);
    start_ = e_.unscaledTime();
}

double ScriptedPlayer::seconds() const {
    return e_.unscaledTime() - start_;
}

std::vector<Control> ScriptedPlayer::Controls() const {
    std::vector<Control> out;
    const engine::Application& app = e_.application();
    engine::EventSystem* events = engine::EventSystem::current(e_);
    // The immediate-mode GUI draws over the canvases: its boxes (a full-screen ad's backdrop, a
    // form's panel; not a toast, which carries its text) cover the controls under them.
    const float h = static_cast<float>(app.screenHeight);
    std::vector<engine::Rect> covers;
    for (const engine::GuiDrawCommand& c : engine::GuiState::Of(e_).commands())
        if (c.kind == engine::GuiDrawCommand::Kind::Box && c.color.a > 0.5f && c.text.empty())
            covers.push_back({c.rect.x, h - c.rect.y - c.rect.height, c.rect.width, c.rect.height});
    auto covered = [&covers](engine::Vec2 at) {
        return std::any_of(covers.begin(), covers.end(),
                           [at](const engine::Rect& r) { return r.Contains(at); });
    };
    for (engine::Button* b : e_.FindObjectsOfType<engine::Button>()) {
        auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
        if (!rect || !b->isActiveAndEnabled()) continue;
        engine::Rect r = rect->GetWorldRect();
        if (!OnScreen(r, app)) continue;
        // What a finger at its centre would hit: this button, or another screen over it.
        const engine::GameObject* hit = events ? events->Raycast(r.center()) : nullptr;
        bool answers = b->IsInteractable() && hit && Under(*hit, b->gameObject()) && !covered(r.center());
        out.push_back({b->gameObject().name, LabelOf(b->gameObject()), r, answers});
    }
    // The immediate-mode controls drawn this frame (the ads' close button, the consent form's
    // buttons), which take presses ahead of the canvases.
    for (const engine::GuiDrawCommand& c : engine::GuiState::Of(e_).commands()) {
        // A full-screen ad draws its close button as a box marked X where the ad takes the tap.
        bool closeBox = c.kind == engine::GuiDrawCommand::Kind::Box && c.text == kAdClose;
        if (c.kind != engine::GuiDrawCommand::Kind::Button && !closeBox) continue;
        engine::Rect r{c.rect.x, h - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
        out.push_back({c.text, c.text, r, true});
    }
    return out;
}

std::vector<std::string> ScriptedPlayer::Texts() const {
    std::vector<std::string> out;
    const engine::Application& app = e_.application();
    for (engine::Text* t : e_.FindObjectsOfType<engine::Text>()) {
        if (t->text.empty() || !Drawn(*t)) continue;
        if (auto* rect = t->rectTransform(); rect && !OnScreen(rect->GetWorldRect(), app)) continue;
        out.push_back(t->text);
    }
    for (const engine::GuiDrawCommand& c : engine::GuiState::Of(e_).commands())
        if (!c.text.empty() && c.color.a > 0.05f) out.push_back(c.text);
    return out;
}

const Control* ScriptedPlayer::Find(std::string_view nameOrLabel) const {
    thread_local std::vector<Control> controls;
    controls = Controls();
    for (const Control& c : controls)
        if (c.answers && (c.name == nameOrLabel || c.label == nameOrLabel)) return &c;
    return nullptr;
}

bool ScriptedPlayer::Sees(std::string_view nameOrLabel) const {
    return Find(nameOrLabel) != nullptr;
}

bool ScriptedPlayer::Reads(std::string_view fragment) const {
    for (const std::string& t : Texts())
        if (t.find(fragment) != std::string::npos) return true;
    return false;
}

std::vector<std::string> ScriptedPlayer::TextsOn(std::string_view name) const {
    std::vector<std::string> out;
    for (engine::Text* t : e_.FindObjectsOfType<engine::Text>()) {
        if (t->text.empty() || !Drawn(*t)) continue;
        for (const engine::Transform* at = &t->transform(); at; at = at->parent())
            if (at->gameObject().name == name && at->gameObject().activeInHierarchy()) {
                out.push_back(t->text);
                break;
            }
    }
    return out;
}

std::string ScriptedPlayer::TextOf(std::string_view name) const {
    for (engine::Text* t : e_.FindObjectsOfType<engine::Text>())
        if (t->gameObject().name == name && Drawn(*t)) return t->text;
    return "";
}

std::string ScriptedPlayer::Screen() const {
    std::string out = fmt::format("scene \"{}\"", e_.activeScene().name);
    if (e_.timeScale() == 0.f) out += " (game time stands still)";
    out += "; controls:";
    bool any = false;
    for (const Control& c : Controls()) {
        if (!c.answers) continue;
        out += fmt::format(" [{}{}]", c.name,
                           c.label.empty() || c.label == c.name ? "" : " \"" + c.label + "\"");
        any = true;
    }
    if (!any) out += " none";
    out += "; texts:";
    std::vector<std::string> texts = Texts();
    for (size_t i = 0; i < texts.size() && i < kScreenTexts; ++i) {
        std::string t = texts[i];
        std::replace(t.begin(), t.end(), '\n', ' ');
        out += fmt::format(" \"{}\"", t);
    }
    if (texts.size() > kScreenTexts) out += fmt::format(" (+{} more)", texts.size() - kScreenTexts);
    return out;
}

void ScriptedPlayer::FingerEvent(Uint32 type, Finger finger, engine::Vec2 at) {
    const engine::Application& app = e_.application();
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.type = type;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = static_cast<SDL_FingerID>(finger);
    // SDL gives fingers in 0..1 from the top-left corner.
    ev.tfinger.x = at.x / static_cast<float>(app.screenWidth);
    ev.tfinger.y = 1.f - at.y / static_cast<float>(app.screenHeight);
    ev.tfinger.pressure = 1.f;
    Queue(ev);
}

void ScriptedPlayer::MouseEvent(Uint32 type, engine::Vec2 at) {
    SDL_Event ev{};
    ev.type = type;
    // SDL gives window points from the top-left corner.
    int x = static_cast<int>(at.x),
        y = static_cast<int>(static_cast<float>(e_.application().screenHeight) - at.y);
    if (type == SDL_MOUSEMOTION) {
        ev.motion.type = type;
        ev.motion.x = x;
        ev.motion.y = y;
    } else {
        ev.button.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = x;
        ev.button.y = y;
    }
    Queue(ev);
}

void ScriptedPlayer::KeyEvent(Uint32 type, engine::Key key) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = KeycodeOf(key);
    Queue(ev);
}

void ScriptedPlayer::TapAt(engine::Vec2 at) {
    // Down in one frame, up in the next, as a quick finger is.
    FingerEvent(SDL_FINGERDOWN, Finger::Tap, at);
    tapUpPending_ = true;
    tapAt_ = at;
}

::testing::AssertionResult ScriptedPlayer::Tap(std::string_view nameOrLabel) {
    const Control* c = Find(nameOrLabel);
    if (!c) return ::testing::AssertionFailure() << "no \"" << nameOrLabel << "\" to tap; " << Screen();
    // A window that slides or grows in is tapped once it stands still, as a person's finger waits
    // for it: the control's rectangle the same over one frame.
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        engine::Rect before = c->rect;
        Frame();
        c = Find(nameOrLabel);
        if (!c) return ::testing::AssertionFailure() << "\"" << nameOrLabel << "\" went away; " << Screen();
        if (c->rect == before) break;
    }
    TapAt(c->rect.center());
    Frame();
    Frame();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScriptedPlayer::TapWhenShown(std::string_view nameOrLabel, double seconds) {
    if (auto shown = WaitForControl(nameOrLabel, seconds); !shown) return shown;
    return Tap(nameOrLabel);
}

void ScriptedPlayer::Press(engine::Key key) {
    KeyEvent(SDL_KEYDOWN, key);
    Frame();
    KeyEvent(SDL_KEYUP, key);
    Frame();
}

void ScriptedPlayer::Hold(engine::Key key) {
    KeyEvent(SDL_KEYDOWN, key);
}

void ScriptedPlayer::Release(engine::Key key) {
    KeyEvent(SDL_KEYUP, key);
}

void ScriptedPlayer::DragJoystick(engine::Vec2 deflection, Hand hand) {
    const engine::Application& app = e_.application();
    float travel = kStickTravel * static_cast<float>(app.screenWidth) / 1920.f;
    if (joystickDown_ && hand != stickHand_) LiftJoystick();
    // A thumb that came down on something else (a window's shade still fading out) is lifted and
    // put down again. The mouse is pointer 0; a finger's pointer the translator chooses.
    if (joystickDown_ && hand == Hand::Mouse && !PressedOnAJoystick(0)) LiftJoystick();
    stickHand_ = hand;
    auto event = [&](Uint32 mouse, Uint32 finger, engine::Vec2 at) {
        if (hand == Hand::Mouse)
            MouseEvent(mouse, at);
        else
            FingerEvent(finger, Finger::Stick, at);
    };
    if (!joystickDown_) {
        // Where a thumb rests: the lower left of the screen, on the joystick's area.
        stickHome_ = {0.22f * static_cast<float>(app.screenWidth),
                      0.24f * static_cast<float>(app.screenHeight)};
        event(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, stickHome_);
        joystickDown_ = true;
    }
    float length = glm::length(deflection);
    if (length > 1.f) deflection /= length;
    event(SDL_MOUSEMOTION, SDL_FINGERMOTION, stickHome_ + deflection * travel);
}

bool ScriptedPlayer::PressedOnAJoystick(int pointerId) const {
    engine::EventSystem* events = engine::EventSystem::current(e_);
    if (!events) return true;
    const engine::GameObject* pressed = events->PressedObject(pointerId);
    if (!pressed) return e_.input().pointerEvents().empty();  // a press routed last frame hit nothing
    for (const engine::Transform* t = &pressed->transform(); t; t = t->parent())
        if (t->gameObject().name.find("Joystick") != std::string::npos) return true;
    return false;
}

void ScriptedPlayer::LiftJoystick() {
    if (!joystickDown_) return;
    if (stickHand_ == Hand::Mouse)
        MouseEvent(SDL_MOUSEBUTTONUP, stickHome_);
    else
        FingerEvent(SDL_FINGERUP, Finger::Stick, stickHome_);
    joystickDown_ = false;
}

void ScriptedPlayer::Frame() {
    // What the platform layer does at the start of a frame: its events, then the frame's end of
    // input (axes, the keyboard's virtual finger).
    for (const SDL_Event& ev : events_) translator_.Handle(ev);
    events_.clear();
    translator_.EndFrame();
    e_.Tick();
    if (tapUpPending_) {
        FingerEvent(SDL_FINGERUP, Finger::Tap, tapAt_);
        tapUpPending_ = false;
    }
}

bool ScriptedPlayer::AdUp() const {
    return Reads(" ad") && (Reads("Interstitial ad") || Reads("Rewarded ad") || Reads("App Open ad"));
}

void ScriptedPlayer::DealWithAd() {
    if (!closesAds_ || !AdUp() || !Sees(kAdClose)) return;
    // A rewarded video is watched to its end ("done"), where closing still pays.
    if (Reads("Rewarded ad") && !Reads("done")) return;
    Tap(kAdClose);
}

void ScriptedPlayer::Hands() {
    // Under a full-screen ad the hands rest: the ad takes every touch, and a thumb that stayed on
    // the joystick must come down on it again afterwards.
    if (AdUp()) {
        LiftJoystick();
        DealWithAd();
        return;
    }
    if (hands_) hands_();
}

void ScriptedPlayer::Play(double seconds) {
    const double until = e_.unscaledTime() + seconds;
    while (e_.unscaledTime() + 1e-9 < until) {
        Hands();
        Frame();
    }
}

::testing::AssertionResult ScriptedPlayer::WaitFor(const std::string& what,
                                                   const std::function<bool()>& until, double seconds) {
    const double from = e_.unscaledTime();
    while (!until()) {
        if (e_.unscaledTime() - from > seconds)
            return ::testing::AssertionFailure()
                   << fmt::format("waited {:.0f} s for {}; on screen instead: {}", seconds, what, Screen());
        Hands();
        Frame();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScriptedPlayer::WaitForControl(std::string_view nameOrLabel, double seconds) {
    std::string name(nameOrLabel);
    return WaitFor(
        fmt::format("the control \"{}\"", name), [&] { return Sees(name); }, seconds);
}

::testing::AssertionResult ScriptedPlayer::WaitForText(std::string_view fragment, double seconds) {
    std::string text(fragment);
    return WaitFor(
        fmt::format("the text \"{}\"", text), [&] { return Reads(text); }, seconds);
}

::testing::AssertionResult ScriptedPlayer::WaitForScene(std::string_view scene, double seconds) {
    std::string name(scene);
    // A frame after the switch, so that the new scene's objects have started.
    return WaitFor(
        fmt::format("the scene \"{}\"", name),
        [&] {
            if (e_.activeScene().name != name) return false;
            Frame();
            return e_.activeScene().name == name;
        },
        seconds);
}

}  // namespace journey
