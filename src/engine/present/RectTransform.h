#pragma once
// The layout rectangle of a UI object, relative to its parent rectangle (the nearest ancestor
// with a RectTransform, or the root Canvas, which covers the screen).
//
// Geometry, in the parent's local units: the anchors are fractions of the parent's rectangle;
// the pivot is a fraction of this rectangle; `anchoredPosition` is the pivot's offset from the
// anchor reference point (the anchors' box interpolated at the pivot); the size is the anchors'
// box plus `sizeDelta`. The object's Transform contributes its localScale (x, y) about the pivot;
// rotation is ignored. The Transform's position is not moved by the layout: screen positions come
// from the helpers below. Screen space is in pixels with the origin bottom-left, like pointer input.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/present/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};

    // This rectangle in its own local units, relative to the pivot (min = -pivot × size).
    Rect rect() const;
    // This rectangle on the screen, in pixels, including the parents' scales and the canvas scale.
    // Outside any canvas the parent is taken as an empty rectangle at the origin.
    Rect GetWorldRect() const;
    // The pivot on the screen, in pixels.
    Vec2 ScreenPosition() const;
    // Screen pixels per local unit (the canvas scale factor times the scales on the way).
    Vec2 ScreenScale() const;
    // A screen point in this rectangle's local units, relative to the pivot. False when the
    // rectangle has a zero scale (no such point).
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const { return GetWorldRect().Contains(screenPoint); }

    // Anchors at both ends of both axes: the rectangle fills its parent (plus sizeDelta).
    void Stretch() {
        anchorMin = {0.f, 0.f};
        anchorMax = {1.f, 1.f};
        sizeDelta = {0.f, 0.f};
        anchoredPosition = {0.f, 0.f};
    }

    // The canvas this rectangle is drawn on (the nearest Canvas among itself and its parents).
    Canvas* canvas() const;

    // Where a layout node sits on the screen: screen = origin + scale × local.
    struct Frame {
        Vec2 origin{0.f};  // the pivot, in screen pixels
        Vec2 scale{1.f};   // screen pixels per local unit
        Vec2 size{0.f};    // local units
        Vec2 pivot{0.5f};
    };
    Frame ComputeFrame() const;
};

}  // namespace engine
