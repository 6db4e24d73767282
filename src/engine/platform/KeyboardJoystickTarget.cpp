/*
 * Finds the rectangle for the virtual finger: the RectTransform's world rectangle when the object
 * has one, otherwise the fixed screenMin and screenMax.
 */
#include "engine/platform/KeyboardJoystickTarget.h"

#include "engine/core/GameObject.h"
#include "engine/present/RectTransform.h"

namespace engine {

bool KeyboardJoystickTarget::ScreenRect(Vec2& min, Vec2& max) const {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        Rect r = rt->GetWorldRect();
        min = r.min();
        max = r.max();
    } else {
        min = screenMin;
        max = screenMax;
    }
    return max.x > min.x && max.y >= min.y;
}

}  // namespace engine
