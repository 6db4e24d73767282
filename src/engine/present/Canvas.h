#pragma once
// A UI canvas: the root of a tree of RectTransforms drawn on top of (overlay) or through a camera.
// Headless both modes lay out the same way: a root canvas covers the whole screen, and its scale
// factor maps reference-resolution units to pixels. A canvas below another canvas is a nested
// canvas: it lays out as an ordinary rectangle and shares its root's sorting order.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/present/Rect.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;  // the camera of ScreenSpaceCamera mode (may be empty)
    // Higher orders are drawn above lower ones and take pointer events first.
    int sortingOrder = 0;

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.f, 1080.f};
    // 0 matches the width, 1 the height; in between the logarithms of both ratios are mixed, so
    // 0.5 gives the geometric mean of the width and height ratios.
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.f;  // ConstantPixelSize mode

    // Pixels per canvas unit for the current screen size (engine.application().screenWidth/Height).
    float scaleFactor() const;
    // Same computation for a given screen size; a non-positive size or reference gives 1.
    static float ComputeScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);

    Vec2 screenSize() const;
    // The screen rectangle, in pixels.
    Rect pixelRect() const;
    // The canvas in its own units: the screen divided by the scale factor.
    Vec2 canvasSize() const;

    // The outermost canvas among this one and its parents.
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    bool isRootCanvas() const { return &rootCanvas() == this; }
};

}  // namespace engine
