#pragma once
// A scripted player for journeys through the whole game. It acts only as a person can: it reads the
// screen (the controls drawn there, with their names, labels and screen rectangles, and the texts
// shown), taps the centre of a control with a finger, drags the floating joystick, presses and
// holds keys. Everything it does goes in as the platform's own events (SDL finger and key events
// through the engine's InputTranslator, as on a phone or a desktop), so the key mapping, the
// event system's hit test and the keyboard's virtual finger all run. It never calls game code.
//
// Every wait has a time limit in game seconds (unscaled: a full-screen ad that stops the game's
// clock does not stop the wait's) and fails with what was on screen instead.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/InputTranslator.h"
#include "engine/present/Rect.h"

namespace journey {

// What a person sees of one control: its name, its label and where it is (screen pixels, origin
// bottom-left). Immediate-mode controls (the ad overlays' buttons) have their label as name.
struct Control {
    std::string name;
    std::string label;
    engine::Rect rect;
    bool answers = false;  // interactable and not covered by another screen at its centre
};

class ScriptedPlayer {
public:
    static constexpr double kDefaultWait = 20.0;  // game seconds
    static constexpr const char* kAdClose = "X";  // a full-screen ad's close button

    explicit ScriptedPlayer(engine::Engine& engine);

    // --- Reading the screen -------------------------------------------------------------------
    std::vector<Control> Controls() const;
    // The texts drawn this frame (canvas texts that are visible, and the immediate-mode labels).
    std::vector<std::string> Texts() const;
    // A control whose object name or label is `nameOrLabel` is on screen and answers a finger.
    bool Sees(std::string_view nameOrLabel) const;
    // Some text on screen contains `fragment`.
    bool Reads(std::string_view fragment) const;
    // The texts drawn on the control (or object) of that name: its label, a price, "LOCKED".
    std::vector<std::string> TextsOn(std::string_view name) const;
    // The text of the visible label named `name` ("" when none is shown).
    std::string TextOf(std::string_view name) const;
    // One paragraph: the scene, the controls that answer and the texts shown.
    std::string Screen() const;

    // --- Acting -------------------------------------------------------------------------------
    // A finger tap at the centre of the control; fails (and taps nothing) when no control of that
    // name or label is on screen and answering.
    ::testing::AssertionResult Tap(std::string_view nameOrLabel);
    // Waits for the control to answer, then taps it.
    ::testing::AssertionResult TapWhenShown(std::string_view nameOrLabel, double seconds = kDefaultWait);
    void TapAt(engine::Vec2 screenPoint);
    // A key pressed and released (over one frame).
    void Press(engine::Key key);
    // A key held down until Release: held A/D steer the on-screen joystick as a desktop's do.
    void Hold(engine::Key key);
    void Release(engine::Key key);
    // The floating joystick: the mouse (or a finger) pressed on the lower left of the screen and
    // dragged sideways by `deflection` (-1 full left, 1 full right) of the stick's travel; Lift
    // releases it. The mouse by default: the race's joystick answers only the first pointer today.
    enum class Hand { Mouse, Finger };
    void DragJoystick(float deflection, Hand hand = Hand::Mouse) { DragJoystick({deflection, 0.f}, hand); }
    // Both ways (the open worlds' walking stick): x to the right, y up the screen.
    void DragJoystick(engine::Vec2 deflection, Hand hand = Hand::Mouse);
    void LiftJoystick();
    bool joystickHeld() const { return joystickDown_; }

    // --- Time ---------------------------------------------------------------------------------
    // One frame: the queued platform events go in, then the engine ticks. `hands` runs before each
    // frame of a wait (the player's steering while it waits for a screen, for instance).
    void Frame();
    void Play(double seconds);
    ::testing::AssertionResult WaitFor(const std::string& what, const std::function<bool()>& until,
                                       double seconds = kDefaultWait);
    ::testing::AssertionResult WaitForControl(std::string_view nameOrLabel, double seconds = kDefaultWait);
    ::testing::AssertionResult WaitForText(std::string_view fragment, double seconds = kDefaultWait);
    // The scene is the active one and no load is under way.
    ::testing::AssertionResult WaitForScene(std::string_view scene, double seconds = kDefaultWait);
    void SetHands(std::function<void()> hands) { hands_ = std::move(hands); }
    // A full-screen ad on top is dealt with first in every wait, as a person does: an interstitial
    // or app-open ad closed with its X as soon as it shows, a rewarded video watched to its end
    // and then closed. A journey that looks at the ad itself turns this off.
    void SetClosesAds(bool closes) { closesAds_ = closes; }
    bool AdUp() const;
    // Game seconds (unscaled) since the player sat down.
    double seconds() const;

    engine::Engine& engine() { return e_; }

private:
    enum class Finger : SDL_FingerID { Tap = 101, Stick = 102 };
    void Queue(const SDL_Event& event) { events_.push_back(event); }
    void FingerEvent(Uint32 type, Finger finger, engine::Vec2 screenPoint);
    void KeyEvent(Uint32 type, engine::Key key);
    void MouseEvent(Uint32 type, engine::Vec2 screenPoint);
    const Control* Find(std::string_view nameOrLabel) const;
    void DealWithAd();
    bool PressedOnAJoystick(int pointerId) const;
    void Hands();

    engine::Engine& e_;
    engine::InputTranslator translator_;
    std::vector<SDL_Event> events_;
    std::function<void()> hands_;
    bool closesAds_ = true;
    double start_ = 0;
    bool joystickDown_ = false;
    Hand stickHand_ = Hand::Mouse;
    engine::Vec2 stickHome_{0.f};
    bool tapUpPending_ = false;
    engine::Vec2 tapAt_{0.f};
};

}  // namespace journey
