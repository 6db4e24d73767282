/*
 * Builds two touch sticks with the same layout under one canvas and switches one of them off.
 * BuildOne does the construction for either type; BuildJoysticks then sets what differs, the axis
 * limit of one and the dead zone of the other, and picks the active one from `manual`. The object
 * of the unused stick stays in the scene, so both returned pointers are set in either mode.
 */
#include "content/JoystickRig.h"

#include "engine/platform/KeyboardJoystickTarget.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"

namespace content {

namespace {

// J must be a component with `background` and `handle` members that accept RectTransform pointers.
// Both are assigned after AddComponent returns, so J's constructor cannot rely on them.
template <class J>
J& BuildOne(engine::Engine& e, engine::GameObject& canvas, const char* name) {
    engine::GameObject& root = e.CreateObject(name, &canvas.transform());
    auto& area = root.AddComponent<engine::RectTransform>();
    area.anchorMin = {0.f, 0.f};
    area.anchorMax = {1.f, 0.5f};
    area.pivot = {0.5f, 0.5f};
    area.sizeDelta = {0.f, 0.f};
    root.AddComponent<engine::Image>().color = engine::Color::Clear();  // takes the touches
    root.AddComponent<engine::KeyboardJoystickTarget>();                // A/D and the arrows on a desktop

    engine::GameObject& bg = e.CreateObject("Background", &root.transform());
    auto& bgRect = bg.AddComponent<engine::RectTransform>();
    bgRect.anchorMin = bgRect.anchorMax = {0.f, 0.f};
    bgRect.sizeDelta = {300.f, 300.f};
    auto& bgImage = bg.AddComponent<engine::Image>();
    bgImage.color = engine::Color::White().WithAlpha(0.f);
    bgImage.sprite.name = "circle";
    engine::GameObject& knob = e.CreateObject("Handle", &bg.transform());
    auto& knobRect = knob.AddComponent<engine::RectTransform>();
    knobRect.sizeDelta = {120.f, 120.f};
    auto& knobImage = knob.AddComponent<engine::Image>();
    knobImage.color = engine::Color::White().WithAlpha(0.f);
    knobImage.sprite.name = "circle";

    J& stick = root.AddComponent<J>();
    stick.background = &bgRect;
    stick.handle = &knobRect;
    return stick;
}

}  // namespace

Joysticks BuildJoysticks(engine::Engine& e, engine::GameObject& canvas, bool manual) {
    Joysticks j;
    j.autoStick = &BuildOne<gameplay::FloatingJoystickAuto>(e, canvas, "AutoJoystick");
    j.autoStick->axisOptions = gameplay::JoystickAxisOptions::Horizontal;
    j.manualStick = &BuildOne<gameplay::FloatingJoystickManual>(e, canvas, "ManualJoystick");
    j.manualStick->deadZone = 0.05f;
    (manual ? j.autoStick->gameObject() : j.manualStick->gameObject()).SetActive(false);
    return j;
}

}  // namespace content
