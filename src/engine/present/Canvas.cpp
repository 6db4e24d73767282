/*
 * Works out how many pixels one canvas unit covers, and from that the canvas size in its own
 * units. It also climbs the transform parents to find the outermost canvas.
 */
#include "engine/present/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (!(screen.x > 0.f && screen.y > 0.f && reference.x > 0.f && reference.y > 0.f)) return 1.f;
    // A match that is NaN or infinite counts as 0.5.
    match = std::isfinite(match) ? std::fmin(1.f, std::fmax(0.f, match)) : 0.5f;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Mixing in log space balances opposite ratios: a screen twice the reference width and half
    // its height has logs 1 and -1, which at match 0.5 give 0 and so a scale of 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::screenSize() const {
    const Application& app = engine().application();
    return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.f && std::isfinite(constantScaleFactor) ? constantScaleFactor : 1.f;
    return ComputeScaleFactor(screenSize(), referenceResolution, matchWidthOrHeight);
}

Rect Canvas::pixelRect() const {
    Vec2 s = screenSize();
    return {0.f, 0.f, s.x, s.y};
}

Vec2 Canvas::canvasSize() const {
    return screenSize() / scaleFactor();
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Goes on to the top after a match, so the last canvas found is the outermost.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

Canvas& Canvas::rootCanvas() {
    return const_cast<Canvas&>(static_cast<const Canvas*>(this)->rootCanvas());
}

}  // namespace engine
