#pragma once
// A person at an open world, for tests: taps on the middle of a control's screen rectangle, a finger
// held and dragged on the joystick's half of the screen, and keys pressed and held through the
// desktop input backend's translator (WASD, the arrows, Space, Escape), as a window would feed them.
#include <SDL2/SDL_events.h>

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/InputTranslator.h"
#include "engine/present/RectTransform.h"

namespace openworldtest {

class Player {
public:
    static constexpr int kTapFinger = 3;
    static constexpr int kStickFinger = 4;
    static constexpr int kMostCoveredFrames = 60 * 120;
    static constexpr int kWatchFrames = 60 * 8;

    explicit Player(engine::Engine& e) : e_(e), keys_(e) {
        keys_.SetScreen(e.application().screenWidth, e.application().screenHeight);
    }

    // One frame, with the keyboard's held keys moving its virtual finger as the window does. A
    // full-screen ad is watched to its end (a video pays only then); one still up after that is
    // closed with Back.
    void Frame() {
        coveredFor_ = e_.screenCovered() ? coveredFor_ + 1 : 0;
        if (coveredFor_ > kWatchFrames) {
            keys_.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
            keys_.Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
        }
        keys_.EndFrame();
        e_.Tick();
    }
    // Game time stands still under an ad: the wait also ends after an ad's worth of covered frames.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        double until = e_.time() + seconds;
        for (int covered = 0; !done() && e_.time() < until && covered < kMostCoveredFrames;) {
            Frame();
            if (e_.screenCovered()) ++covered;
        }
        return done();
    }
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // A full-screen ad that came up is closed first (Back, once its close button shows), as a
    // person does before touching the game again.
    void CloseAds() {
        Frame();
        for (int covered = 0; e_.screenCovered() && covered < kMostCoveredFrames; ++covered) Frame();
    }

    // A finger's tap on the middle of the control; fails the test when it is not on screen.
    void Tap(const engine::GameObject* control) {
        CloseAds();
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->activeInHierarchy()) << control->name << " is not shown";
        auto* rect = control->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << control->name;
        engine::Vec2 at = rect->GetWorldRect().center();
        e_.input().QueuePointer({kTapFinger, engine::PointerPhase::Down, at});
        e_.input().QueuePointer({kTapFinger, engine::PointerPhase::Up, at});
        Frame();
    }
    void Tap(std::string_view name) { Tap(e_.Find(name)); }

    // A finger down on the lower left of the screen, dragged `direction` (screen axes, x right, y
    // up) by `pixels`, held for `seconds`, then lifted.
    void HoldStick(engine::Vec2 direction, double seconds, float pixels = 150.f) {
        engine::Vec2 home{static_cast<float>(e_.application().screenWidth) * 0.25f,
                          static_cast<float>(e_.application().screenHeight) * 0.22f};
        e_.input().QueuePointer({kStickFinger, engine::PointerPhase::Down, home});
        Frame();
        e_.input().QueuePointer({kStickFinger, engine::PointerPhase::Move, home + direction * pixels});
        Run(seconds);
        e_.input().QueuePointer({kStickFinger, engine::PointerPhase::Up, home + direction * pixels});
        Frame();
    }

    // A right-button mouse drag of `pixels` to the right, which orbits the camera, then a second
    // for it to settle.
    void TurnCamera(int pixels) {
        SDL_Event press{};
        press.button.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_RIGHT;
        keys_.Handle(press);
        SDL_Event move{};
        move.motion.type = SDL_MOUSEMOTION;
        move.motion.xrel = pixels;
        keys_.Handle(move);
        Frame();
        SDL_Event release = press;
        release.button.type = SDL_MOUSEBUTTONUP;
        keys_.Handle(release);
        Run(1.0);
    }

    void KeyDown(SDL_Keycode key) { keys_.Handle(KeyEvent(SDL_KEYDOWN, key)); }
    void KeyUp(SDL_Keycode key) { keys_.Handle(KeyEvent(SDL_KEYUP, key)); }
    void Press(SDL_Keycode key) {
        KeyDown(key);
        Frame();
        KeyUp(key);
        Frame();
    }
    void HoldKey(SDL_Keycode key, double seconds) {
        KeyDown(key);
        Run(seconds);
        KeyUp(key);
        Frame();
    }

private:
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.key.type = type;
        event.key.keysym.sym = key;
        return event;
    }

    engine::Engine& e_;
    engine::InputTranslator keys_;
    int coveredFor_ = 0;
};

}  // namespace openworldtest
