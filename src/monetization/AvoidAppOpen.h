#pragma once
// Cancels the automatic app-open ad at the user's first touch after the first second: once used, it
// stays used for the rest of the run, and later screens' copies hide themselves. Main thread.
#include "engine/core/Component.h"

namespace coinlume {

class AvoidAppOpen : public engine::Component {
public:
    static constexpr float kArmSeconds = 1.f;  // real time

    // True at the start of a run; false once a touch has cancelled the automatic app-open ad.
    static inline bool flag = true;
    float timer = 0;  // real seconds since the component started counting

    void Start() override;
    void Update() override;

    // A fresh run (tests).
    static void Reset() { flag = true; }
};

}  // namespace coinlume
