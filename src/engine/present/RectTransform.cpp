/*
 * Works out where a UI rectangle lies on the screen. ComputeFrame asks ParentFrame for the frame
 * above, which recurses upwards until a root canvas or the top of the tree, then places this
 * rectangle in it. The other geometry queries derive their answers from that frame. Nothing is
 * cached, so each query repeats the climb and sees current values.
 */
#include "engine/present/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/present/Canvas.h"

namespace engine {
namespace {

RectTransform::Frame CanvasFrame(const Canvas& canvas) {
    float scale = canvas.scaleFactor();
    Vec2 screen = canvas.screenSize();
    // The canvas pivot is its centre, hence an origin at half the screen size.
    return {screen * 0.5f, Vec2(scale), canvas.canvasSize(), Vec2(0.5f)};
}

// The frame that a child of `t` lays out in.
RectTransform::Frame ParentFrame(const Transform* t) {
    for (; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // Tested before RectTransform, so a root canvas's own layout fields have no effect.
        // Ancestors with neither component are passed over, scale included.
        if (const Canvas* c = o.GetComponent<Canvas>(); c && c->isRootCanvas()) return CanvasFrame(*c);
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) return rt->ComputeFrame();
    }
    return {Vec2(0.f), Vec2(1.f), Vec2(0.f), Vec2(0.5f)};
}

}  // namespace

RectTransform::Frame RectTransform::ComputeFrame() const {
    if (const Canvas* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return CanvasFrame(*c);
    Frame parent = ParentFrame(transform().parent());
    Vec2 parentMin = -parent.pivot * parent.size;
    Vec2 anchorSpan = anchorMax - anchorMin;
    // For a parent 200 wide with pivot 0.5, parentMin is -100. Anchors 0.25 to 0.75 with pivot 0
    // put the reference at -50, and a sizeDelta of 20 makes the width 120.
    Vec2 reference = parentMin + parent.size * (anchorMin + anchorSpan * pivot);
    Vec2 pivotLocal = reference + anchoredPosition;
    Vec3 ownScale = transform().localScale();
    Frame f;
    // Uses the parent's scale alone, since this object's own scale acts about the pivot and must
    // not move it.
    f.origin = parent.origin + parent.scale * pivotLocal;
    f.scale = parent.scale * Vec2(ownScale.x, ownScale.y);
    f.size = parent.size * anchorSpan + sizeDelta;
    f.pivot = pivot;
    return f;
}

Rect RectTransform::rect() const {
    Frame f = ComputeFrame();
    return {-f.pivot.x * f.size.x, -f.pivot.y * f.size.y, f.size.x, f.size.y};
}

Rect RectTransform::GetWorldRect() const {
    Frame f = ComputeFrame();
    Vec2 a = f.origin - f.scale * f.pivot * f.size;
    Vec2 b = a + f.scale * f.size;
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));  // a negative scale mirrors
}

Vec2 RectTransform::ScreenPosition() const {
    return ComputeFrame().origin;
}

Vec2 RectTransform::ScreenScale() const {
    return ComputeFrame().scale;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const {
    Frame f = ComputeFrame();
    // Avoids dividing by a scale of nearly zero; localPoint is still written.
    if (std::fabs(f.scale.x) < 1e-12f || std::fabs(f.scale.y) < 1e-12f) {
        localPoint = Vec2(0.f);
        return false;
    }
    localPoint = (screenPoint - f.origin) / f.scale;
    return true;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
