#pragma once
// Scales its rectangle down uniformly, never up, so that it fits in its parent's rectangle less a
// margin on each side: a strip laid out for a 16:9 screen keeps its look there and shrinks on a
// narrower one (a 4:3 tablet, a safe area beside a notch). Follows the parent every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ShrinkToFit : public Component {
public:
    Vec2 margin{0.f, 0.f};  // parent's local units, on each side

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};

}  // namespace engine
