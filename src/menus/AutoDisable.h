#pragma once
// Closes an ad-loading overlay a real-time delay after it opens. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace menus {

class AutoDisable : public engine::Component {
public:
    float DisableTime = 1.f;  // seconds of real time

    void OnEnable() override;
    // Starts the close delay again.
    void DisableObj();

private:
    engine::Routine CloseLater();
    engine::Coroutine pending_;
};

}  // namespace menus
