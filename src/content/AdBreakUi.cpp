/*
 * Assembles the ad-break objects in one call: a canvas holding a countdown panel and a full-screen
 * loading overlay, both switched off at first, and a timer component that is given pointers to
 * them. The code here builds and wires; showing and hiding later is up to the attached components.
 * A second call builds a second set, since nothing looks for an earlier one.
 */
#include "content/AdBreakUi.h"

#include "engine/present/Canvas.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "menus/AdShowTimer.h"
#include "menus/AutoDisable.h"

namespace content {

namespace {
// At normal speed the 3 s of game time run out first; at half speed both limits fall at 6 s, and
// slower than that this one comes first.
constexpr float kOverlayCloseSeconds = 6.f;  // real time; the break closes it after 3 s of game time

// The image is no raycast target, so the panel does not catch touches meant for what lies under
// it. With a clear colour it serves as an invisible box that places a caption.
engine::GameObject& Panel(engine::Engine& e, const char* name, engine::Transform& parent, engine::Vec2 size,
                          engine::Color color) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.sizeDelta = size;
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite.name = "panel_rounded";
    image.raycastTarget = false;
    return o;
}

engine::Text& Caption(engine::Engine& e, engine::GameObject& parent, const char* text, int size) {
    engine::GameObject& o = e.CreateObject("Text", &parent.transform());
    o.AddComponent<engine::RectTransform>().Stretch();
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = true;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}
}  // namespace

menus::AdShowTimer& BuildAdBreaks(engine::Engine& e) {
    engine::GameObject& canvasObject = e.CreateObject("AdBreakCanvas");
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 20;
    engine::GameObject& image = Panel(e, "AdBreakImg", canvasObject.transform(), {560.f, 220.f},
                                      engine::Color{0.05f, 0.07f, 0.12f, 0.85f});
    engine::GameObject& heading =
        Panel(e, "Heading", image.transform(), {560.f, 70.f}, engine::Color::Clear());
    heading.GetComponent<engine::RectTransform>()->anchoredPosition = {0.f, 60.f};
    Caption(e, heading, "AD BREAK IN", 40);
    engine::GameObject& count = Panel(e, "Count", image.transform(), {560.f, 120.f}, engine::Color::Clear());
    count.GetComponent<engine::RectTransform>()->anchoredPosition = {0.f, -30.f};
    engine::Text& countText = Caption(e, count, "3", 96);
    image.SetActive(false);

    engine::GameObject& overlay =
        Panel(e, "AdLoading", canvasObject.transform(), {0.f, 0.f}, engine::Color{0.f, 0.f, 0.f, 0.8f});
    overlay.GetComponent<engine::RectTransform>()->Stretch();
    Caption(e, overlay, "Loading ad...", 64);
    overlay.SetActive(false);
    // Added while the overlay is already off, so the delay is set before the overlay is first
    // shown.
    overlay.AddComponent<menus::AutoDisable>().DisableTime = kOverlayCloseSeconds;

    // The timer sits on an object of its own, outside the canvas, so switching the panel or the
    // overlay off does not switch it off too. Its pointers are filled in only after AddComponent
    // returns.
    auto& timer = e.CreateObject("AdShowTimer").AddComponent<menus::AdShowTimer>();
    timer.adBreakImg = &image;
    timer.adBreakText = &countText;
    timer.FakeLoading = &overlay;
    return timer;
}

}  // namespace content
