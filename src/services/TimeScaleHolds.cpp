/*
 * Keeps one flag per owner, stops the engine's time while either is set, and restores a scale on
 * the last release.
 */
#include "services/TimeScaleHolds.h"

#include "sdk/common/EngineOwned.h"

namespace coinlume {

TimeScaleHolds& TimeScaleHolds::Of(engine::Engine& engine) {
    return sdk::EngineOwned<TimeScaleHolds>(engine);
}

void TimeScaleHolds::Hold(Owner owner) {
    if (held(owner)) return;
    // Only the first hold saves the scale; a second owner would save the 0 already set.
    if (!anyHeld()) saved_ = engine_.timeScale();
    held_[Index(owner)] = true;
    engine_.SetTimeScale(0.f);
}

float TimeScaleHolds::Release(Owner owner, std::optional<float> restoreTo) {
    if (!held(owner)) return engine_.timeScale();
    held_[Index(owner)] = false;
    if (anyHeld()) {
        engine_.SetTimeScale(0.f);
        return 0.f;
    }
    float scale = restoreTo.value_or(saved_);
    engine_.SetTimeScale(scale);
    return scale;
}

}  // namespace coinlume
