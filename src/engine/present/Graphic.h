#pragma once
// The base of UI pieces that draw on a canvas (Image, Text). A Graphic on an object with a
// RectTransform under an active canvas is what pointer events hit: the event system picks the
// topmost graphic with `raycastTarget` set (transparent ones included) and then looks for
// handlers on its object and that object's parents.
#include "engine/core/Component.h"
#include "engine/present/Color.h"

namespace engine {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // A multiplier set by selectables (button tints); drawn colour = color × tint.
    Color tint = Color::White();

    Color drawnColor() const { return color * tint; }
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
};

}  // namespace engine
