/*
 * Looks up the ads manager at each press and hands it the request, so the button keeps no
 * reference to it.
 */
#include "services/PrivacyPolicyBtn.h"

#include "engine/core/Log.h"
#include "monetization/AdsManagerHooks.h"

namespace coinlume {

void PrivacyPolicyBtn::VisitWebsite() {
    if (AdsManagerHooks* ads = AdsManagerHooks::current())
        ads->VisitPrivacyPolicy();
    else
        engine::Log::Warning("PrivacyPolicyBtn: no ads manager to open the privacy policy");
}

}  // namespace coinlume
