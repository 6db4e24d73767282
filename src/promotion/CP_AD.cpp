#include "promotion/CP_AD.h"

#include "monetization/AdsManager.h"
#include "promotion/PromoEntries.h"

namespace promotion {

void CP_AD::CP_Open(const std::string& Link) {
    // A refused link opened nothing, so there is no click to report.
    if (!OpenPromoLink(Link)) return;
    if (coinlume::AdsManager::instance) coinlume::AdsManager::instance->LogEvent("Mother_CP_Clicked");
}

}  // namespace promotion
