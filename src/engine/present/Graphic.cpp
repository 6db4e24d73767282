/*
 * Looks up a graphic's rectangle on its own object and its canvas through the parents, searching
 * anew on each call.
 */
#include "engine/present/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/present/Canvas.h"
#include "engine/present/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
