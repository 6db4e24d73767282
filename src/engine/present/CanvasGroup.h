#pragma once
// Fades and gates a whole UI subtree. Groups multiply down the hierarchy (alpha, and the two
// flags as "and") until a group with ignoreParentGroups.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;    // selectables below take no clicks when false
    bool blocksRaycasts = true;  // graphics below are not hit by pointer events when false
    bool ignoreParentGroups = false;

    // The combined effect of every enabled group on `object` and its parents.
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);
};

}  // namespace engine
