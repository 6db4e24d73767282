#pragma once
// How a simulated ad network behaves: fill, latencies, refresh, show length, revenue and injected
// faults. One profile per SDK stand-in; tests set it directly, a run can load it from JSON
// (AdsProfile.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormatCount = 5;
inline constexpr std::array<AdFormat, kAdFormatCount> kAllAdFormats = {
    AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen};

// The profile's JSON key of a format: "banner", "mrec", "interstitial", "rewarded", "appOpen".
std::string_view FormatKey(AdFormat format);
// A readable name for overlays: "Banner", "MREC", "Interstitial", "Rewarded", "App Open".
std::string_view FormatDisplayName(AdFormat format);
constexpr int Index(AdFormat format) {
    return static_cast<int>(format);
}

struct FormatProfile {
    double fillRate = 1.0;  // chance in [0, 1] that a load fills
    double revenue = 0.0;   // paid per impression, in the profile's currency (MAX: USD)
    // Ad economics. The price of a fill is the credited network's eCPM (per 1,000 impressions; a
    // network not listed is paid `revenue` x 1,000), times `frequencyDecay` for every earlier fill
    // of the format in this session: buyers bid less for a user who has seen many ads. A price under
    // the floor is no fill.
    std::vector<std::pair<std::string, double>> ecpmByNetwork;
    double frequencyDecay = 1.0;
    double floorEcpm = 0.0;
    // Injected faults, counted down by the loads and shows they spoil.
    int loadErrors = 0;       // the next N loads fail with a network error
    int noFillStreak = 0;     // then the next N loads answer "no fill"
    int displayFailures = 0;  // the next N shows fail to display
    // The next N shows never report back: the ad is on screen and goes, but neither its hidden
    // (closed) event nor a display failure nor a reward is raised.
    int neverReportsBack = 0;
};

struct AdNetworkProfile {
    // Seed of the SDK's own generator; none: derived from the engine's seed.
    std::optional<std::uint64_t> seed;
    // Names a fill is credited to, picked at random per fill (MAX mediates several networks).
    std::vector<std::string> networks;
    double initLatencySeconds = 0.5;
    double loadLatencySeconds = 1.0;
    double loadLatencyJitterSeconds = 0.0;  // each load adds a uniform [0, jitter]
    double refreshIntervalSeconds = 60.0;   // banners and MRECs (MAX: unless "ad_refresh_seconds")
    double showDurationSeconds = 5.0;       // a full-screen ad's countdown
    double closeButtonDelaySeconds = 2.0;   // into a full-screen ad before its close button shows
    std::string currencyCode = "USD";       // AdMob paid events (MAX always reports USD)
    bool isTablet = false;                  // the device's answer to MAX's tablet test
    bool initNeverCompletes = false;        // fault: initialization never reports back
    bool collapsibleAnsweredPlain = false;  // fault: a collapsible banner request comes back plain
    std::array<FormatProfile, kAdFormatCount> formats{};

    FormatProfile& format(AdFormat f) { return formats[Index(f)]; }
    const FormatProfile& format(AdFormat f) const { return formats[Index(f)]; }
};

// Puts out-of-range values back in range (fill rates into [0, 1], negative latencies and counts
// to their defaults or 0), one log line per value naming `sdkName` and the field.
void Sanitize(AdNetworkProfile& profile, std::string_view sdkName);

}  // namespace sdk
