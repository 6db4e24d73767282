#pragma once
// The two screens that stop the game's time while they cover it: the consent form and the
// no-internet popup. Each takes one hold; time stands still while either holds it, and when the last
// one lets go the scale becomes what that owner restores (the popup: 1; the form: the scale found
// when the first hold was taken). Every other change of the time scale is left to its own code.
// One per engine. Main thread.
#include <array>
#include <optional>

#include "engine/core/Engine.h"

namespace coinlume {

class TimeScaleHolds final : public engine::EngineSystem {
public:
    enum class Owner { ConsentForm, InternetPopup };

    explicit TimeScaleHolds(engine::Engine& engine) : engine_(engine) {}
    static TimeScaleHolds& Of(engine::Engine& engine);

    // Sets the time scale to 0; the first hold remembers the scale it found. A second hold by the
    // same owner changes nothing.
    void Hold(Owner owner);
    // Lets go of the owner's hold and returns the time scale now set: still 0 while the other owner
    // holds, else `restoreTo`, or without one the scale found by the first hold. An owner without a
    // hold changes nothing.
    float Release(Owner owner, std::optional<float> restoreTo = std::nullopt);

    bool held(Owner owner) const { return held_[Index(owner)]; }
    bool anyHeld() const { return held_[0] || held_[1]; }

private:
    static size_t Index(Owner owner) { return static_cast<size_t>(owner); }

    engine::Engine& engine_;
    std::array<bool, 2> held_{};
    float saved_ = 1.f;
};

}  // namespace coinlume
