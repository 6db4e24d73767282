/*
 * Finds the largest uniform scale, at most 1, that fits the rectangle into its parent's, and
 * writes it as the local scale.
 */
#include "engine/present/ShrinkToFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/present/RectTransform.h"

namespace engine {

void ShrinkToFit::Apply() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    Transform* parent = transform().parent();
    const RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect || !parentRect) return;
    Vec2 own = rect->rect().size();
    Vec2 room = glm::max(parentRect->rect().size() - 2.f * margin, Vec2(0.f));
    float scale = 1.f;
    // An 800 by 100 strip in a 600 by 300 room gets min(1, 0.75, 3) = 0.75. A side of zero length
    // sets no limit.
    if (own.x > 0.f) scale = std::min(scale, room.x / own.x);
    if (own.y > 0.f) scale = std::min(scale, room.y / own.y);
    Vec3 current = transform().localScale();
    if (current.x != scale || current.y != scale) transform().SetLocalScale({scale, scale, current.z});
}

}  // namespace engine
