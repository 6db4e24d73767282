#pragma once
// A UI image: a sprite (or a plain colour when it has none), optionally filled part-way for bars
// and radial timers.
#include "engine/present/Graphic.h"
#include "engine/present/Sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Radial360 };

class Image : public Graphic {
public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;  // None draws the whole image whatever the amount
    bool fillClockwise = true;                 // Radial360
    int fillOrigin = 0;                        // Horizontal: 0 left, 1 right; Radial360: 0 bottom … 3 left
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN logs a warning and becomes 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
