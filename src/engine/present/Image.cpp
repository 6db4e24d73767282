/*
 * Guards the fill amount, so that readers get a number from 0 to 1.
 */
#include "engine/present/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // Tested first because clamp would let NaN through.
    if (std::isnan(amount)) {
        Log::Warning("Image '{}': fill amount NaN set as 0", gameObject().name);
        amount = 0.f;
    }
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

}  // namespace engine
