/*
 * Combines the canvas groups that affect an object by climbing from it to the root, multiplying
 * alphas and and-ing the flags.
 */
#include "engine/present/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            const CanvasGroup* g = ComponentAs<CanvasGroup>(c.get());
            if (!g || g->destroyed() || !g->enabled()) continue;
            e.alpha *= std::clamp(g->alpha, 0.f, 1.f);
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested only after the whole object is done, so its other groups still count: alphas 0.5
        // and 0.5 on it give 0.25.
        if (stop) break;
    }
    return e;
}

}  // namespace engine
