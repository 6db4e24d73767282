#pragma once
// The unit id and format of one loaded AdMob ad, handed with its paid events to revenue reporting.
#include <string>

#include "monetization/AnalyticsManager.h"

namespace coinlume {

struct AdImpressionData {
    std::string AdUnit;  // the unit the ad was requested with (the test unit in test mode)
    AnalyticsManager::AdFormatX Format = AnalyticsManager::AdFormatX::Banner;
};

}  // namespace coinlume
