#pragma once
// The package's ad format enumeration and the placement name of the latest full-screen request.
#include <string>
#include <string_view>

namespace coinlume {

class AnalyticsManager {
public:
    enum class AdFormatX {
        Banner = 0,
        MRec = 1,
        Interstitial = 2,
        Rewarded = 3,
        AppOpen = 4,
        NativeAd = 5,  // only in the test-unit table; the game shows no native ads
        CollapsibleBanner = 6,
    };

    // Main thread. Written by the ads manager with each interstitial or rewarded request.
    static inline std::string PlacementName = "none";

    static void Reset() { PlacementName = "none"; }
};

// The enumeration name ("Interstitial"); a value outside the enumeration gives its number.
std::string ToString(AnalyticsManager::AdFormatX format);

}  // namespace coinlume
