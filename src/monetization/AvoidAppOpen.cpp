/*
 * Counts real time each frame and, at a touch, spends the shared flag, hides the object and
 * switches off the manager's auto show.
 */
#include "monetization/AvoidAppOpen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdsManager.h"

namespace coinlume {

void AvoidAppOpen::Start() {
    gameObject().SetActive(flag);
}

void AvoidAppOpen::Update() {
    timer += engine().unscaledDeltaTime();
    if (!(timer > kArmSeconds) || !flag || engine().input().touchCount() < 1) return;
    // Spent before the manager lookup, so a touch without a manager still uses up the guard.
    flag = false;
    gameObject().SetActive(false);
    if (AdsManager* manager = AdsManager::instance)
        manager->SetAppOpenAutoShow(false);
    else
        engine::Log::Warning("AvoidAppOpen: no ads manager to cancel the automatic app-open ad");
}

}  // namespace coinlume
