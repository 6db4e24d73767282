/*
 * Creates interface objects under a given parent and returns a reference to what it made, so the
 * caller can adjust it further. Rect does the placement; Panel and Label add an image or a text to
 * such a rectangle, and Button is put together from two panels and a label. Fill goes without
 * Rect, because it stretches over its parent instead of taking a position and size. CanvasObject
 * makes a root the others can hang under.
 */
#pragma once
// Small builders for the splash scene and its popups: rectangles, panels, labels and buttons (with
// the keys' focus mark) on a 1920x1080 canvas.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"

namespace content::splashui {

inline engine::RectTransform& Rect(engine::Engine& e, std::string name, engine::Transform& parent,
                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = e.CreateObject(std::move(name), &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    // Both anchors sit on one point, so sizeDelta is the real size rather than a difference from
    // the parent's, and the position runs from that point to the rectangle's centre.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

inline engine::Image& Panel(engine::Engine& e, std::string name, engine::Transform& parent,
                            engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                            engine::Color color, const char* sprite = "panel_rounded") {
    auto& image =
        Rect(e, std::move(name), parent, anchor, position, size).gameObject().AddComponent<engine::Image>();
    image.color = color;
    image.sprite.name = sprite;
    return image;
}

// Takes its size from the parent and so follows it when that is resized; the image keeps its
// default sprite.
inline engine::Image& Fill(engine::Engine& e, std::string name, engine::Transform& parent,
                           engine::Color color) {
    engine::GameObject& o = e.CreateObject(std::move(name), &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

inline engine::Text& Label(engine::Engine& e, std::string name, engine::Transform& parent, std::string text,
                           int size, engine::Color color, engine::Vec2 anchor, engine::Vec2 position,
                           engine::Vec2 box) {
    auto& t =
        Rect(e, std::move(name), parent, anchor, position, box).gameObject().AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = engine::TextAnchor::MiddleCenter;
    // Text takes no pointer hits, so a tap on a button's caption reaches the image behind it.
    t.raycastTarget = false;
    return t;
}

inline engine::Button& Button(engine::Engine& e, std::string name, engine::Transform& parent,
                              std::string label, engine::Vec2 position, engine::Vec2 size,
                              engine::Color color) {
    engine::Image& image =
        Panel(e, std::move(name), parent, {0.5f, 0.5f}, position, size, color, "button_rounded");
    auto& button = image.gameObject().AddComponent<engine::Button>();
    // The text box is as large as the button, so the centred caption sits in its middle.
    Label(e, "Label", image.transform(), std::move(label), 40, engine::Color::White(), {0.5f, 0.5f},
          {0.f, 0.f}, size);
    // The keys' focus mark, a bar under the button (a MenuKeyboard shows it).
    engine::Image& focus = Panel(e, "Focus", image.transform(), {0.5f, 0.f}, {0.f, -16.f}, {size.x, 12.f},
                                 engine::Color{1.f, 0.84f, 0.25f, 1.f}, "");
    // Centred 16 units below the button's bottom edge and 12 high, the bar covers 10 to 22 units
    // below it; without this it would take taps outside the button.
    focus.raycastTarget = false;
    focus.gameObject().SetActive(false);
    return button;
}

// A screen-space canvas object filling the screen.
inline engine::GameObject& CanvasObject(engine::Engine& e, std::string name, int sortingOrder,
                                        engine::Transform* parent = nullptr) {
    engine::GameObject& o = e.CreateObject(std::move(name), parent);
    o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

}  // namespace content::splashui
