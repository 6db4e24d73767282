#pragma once
// The floating layer over either joystick family: the joystick moves to where the finger goes
// down, shows while touched (images at alpha 60/255) and hides when released (alpha 0). The first
// touch ever stores "JoystickTut" and ends any slow motion of the tutorial. Steering with the keys
// shows it the same way, at the spot of the last touch (or a thumb's reach from the corner).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Color.h"
#include "engine/present/Image.h"
#include "engine/present/PointerEvents.h"
#include "engine/present/RectTransform.h"
#include "play/ProgressKeys.h"

namespace gameplay {

template <class Base>
class FloatingJoystick : public Base {
public:
    static constexpr float kTouchedAlpha = 60.f / 255.f;

    void Start() override {
        Base::Start();
        if (!this->usable()) return;
        if (engine::Image* image = HandleImage()) handleBgColor = image->color;
    }

    void OnPointerDown(const engine::PointerEventData& eventData) override {
        if (!this->Accepts(eventData) || !this->usable()) return;
        if (this->background)
            this->background->anchoredPosition = this->ScreenPointToAnchoredPosition(eventData.position);
        Touched();
        touchedOnce_ = true;
        Base::OnPointerDown(eventData);
    }

    void OnPointerUp(const engine::PointerEventData& eventData) override {
        if (!this->Accepts(eventData) || !this->usable()) return;
        ApplyAlpha(0.f);
        Base::OnPointerUp(eventData);
    }

protected:
    void OnKeyboardSteering(bool steering) override {
        if (!steering) {
            ApplyAlpha(0.f);
            return;
        }
        if (!touchedOnce_ && this->background)
            this->background->anchoredPosition = this->background->sizeDelta * kKeyboardSpot;
        Touched();
    }

private:
    // Where the keys show a joystick that no finger has placed: this many background sizes in from
    // the lower-left corner of its area.
    static constexpr float kKeyboardSpot = 0.9f;

    // Shown as touched; the first touch ever ends the tutorial's slow motion.
    void Touched() {
        ApplyAlpha(kTouchedAlpha);
        engine::PreferenceStore& prefs = this->engine().prefs();
        if (!prefs.HasKey(play::keys::JoystickTut)) {
            prefs.SetInt(play::keys::JoystickTut, 1);
            this->engine().SetTimeScale(1.f);
        }
    }
    engine::Image* HandleImage() const {
        return this->handle ? this->handle->gameObject().template GetComponent<engine::Image>() : nullptr;
    }
    engine::Image* BackgroundImage() const {
        return this->background ? this->background->gameObject().template GetComponent<engine::Image>()
                                : nullptr;
    }
    void ApplyAlpha(float alpha) {
        handleBgColor.a = alpha;
        if (engine::Image* image = HandleImage()) image->color = handleBgColor;
        if (engine::Image* image = BackgroundImage()) image->color = handleBgColor;
    }

    engine::Color handleBgColor = engine::Color::White();
    bool touchedOnce_ = false;
};

}  // namespace gameplay
