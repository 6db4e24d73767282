/*
 * Maps each ad format to the text of its enumerator.
 */
#include "monetization/AnalyticsManager.h"

namespace coinlume {

std::string ToString(AnalyticsManager::AdFormatX format) {
    using F = AnalyticsManager::AdFormatX;
    switch (format) {
        case F::Banner:
            return "Banner";
        case F::MRec:
            return "MRec";
        case F::Interstitial:
            return "Interstitial";
        case F::Rewarded:
            return "Rewarded";
        case F::AppOpen:
            return "AppOpen";
        case F::NativeAd:
            return "NativeAd";
        case F::CollapsibleBanner:
            return "CollapsibleBanner";
    }
    // Reached only by a value cast from outside the enumeration, for example 9, which gives "9";
    // without a default case, compilers can warn about an enumerator left out.
    return std::to_string(static_cast<int>(format));
}

}  // namespace coinlume
