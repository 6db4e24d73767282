/*
 * Sets the ad timer's pause flag on enable and clears it on disable, finding the timer anew each
 * time.
 */
#include "menus/NotShowAdsTimer.h"

#include "engine/core/Engine.h"
#include "menus/AdShowTimer.h"

namespace menus {

void NotShowAdsTimer::Hold(bool held) {
    if (AdShowTimer* timer = engine().FindObjectOfType<AdShowTimer>()) timer->pauseAdTimer = held;
}

void NotShowAdsTimer::OnEnable() {
    Hold(true);
}

void NotShowAdsTimer::OnDisable() {
    Hold(false);
}

}  // namespace menus
