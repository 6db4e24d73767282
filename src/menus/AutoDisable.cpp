/*
 * Deactivates its own object after a wait in unscaled time, restarted by each enable.
 */
#include "menus/AutoDisable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace menus {

void AutoDisable::OnEnable() {
    DisableObj();
}

void AutoDisable::DisableObj() {
    // Stops the earlier wait, so that only the newest one closes the object.
    StopCoroutine(pending_);
    pending_ = StartCoroutine(CloseLater());
}

engine::Routine AutoDisable::CloseLater() {
    co_await engine::WaitForSecondsRealtime{DisableTime};
    gameObject().SetActive(false);
    engine::Log::Info("<<<<<<<<<<<Ad Loading Closed>>>>>>>>>>>>");
}

}  // namespace menus
