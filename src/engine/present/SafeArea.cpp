/*
 * Turns the application's insets into anchors on the object's RectTransform. Awake and Update both
 * run Apply, which goes on only when the screen size or the insets differ from the last ones seen.
 * ScreenSafeRect then cleans and fits the insets, and Apply divides the result by the screen size.
 */
#include "engine/present/SafeArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/RectTransform.h"

namespace engine {
namespace {

float Sane(float inset) {
    return std::isfinite(inset) ? std::max(0.f, inset) : 0.f;
}

// The two insets of one axis, cut back in proportion when they leave less than a pixel.
void Fit(float size, float& low, float& high) {
    low = Sane(low);
    high = Sane(high);
    float room = std::max(0.f, size - 1.f);
    // On a 100-pixel axis the room is 99, so insets of 80 and 40 scale by 0.825 to 66 and 33,
    // which leaves one pixel.
    if (low + high > room && low + high > 0.f) {
        float k = room / (low + high);
        low *= k;
        high *= k;
    }
}

}  // namespace

RectTransform& SafeArea::Create(Engine& engine, Transform& parent, std::string name) {
    GameObject& o = engine.CreateObject(std::move(name), &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.Stretch();
    o.AddComponent<SafeArea>();
    return rect;
}

Rect SafeArea::ScreenSafeRect(const Application& app) {
    auto w = static_cast<float>(std::max(1, app.screenWidth));
    auto h = static_cast<float>(std::max(1, app.screenHeight));
    SafeAreaInsets i = app.safeAreaInsets;
    Fit(w, i.left, i.right);
    Fit(h, i.bottom, i.top);
    return {i.left, i.bottom, w - i.left - i.right, h - i.top - i.bottom};
}

void SafeArea::Apply() {
    const Application& app = engine().application();
    if (app.screenWidth == width_ && app.screenHeight == height_ && app.safeAreaInsets == insets_) return;
    width_ = app.screenWidth;
    height_ = app.screenHeight;
    insets_ = app.safeAreaInsets;
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    Rect safe = ScreenSafeRect(app);
    // Uses the same minimum of 1 as ScreenSafeRect, so the fractions match its result and a
    // zero-sized screen does not divide by zero.
    Vec2 screen{static_cast<float>(std::max(1, width_)), static_cast<float>(std::max(1, height_))};
    rect->anchorMin = safe.min() / screen;
    rect->anchorMax = safe.max() / screen;
    // With no extra size or offset the rectangle lies exactly on its anchors.
    rect->sizeDelta = Vec2(0.f);
    rect->anchoredPosition = Vec2(0.f);
}

}  // namespace engine
