/*
 * Names the ad formats and repairs ad network profiles in place, so that later code can rely on
 * finite values within range. Sanitize walks the profile-wide fields first and then the settings
 * of each format, and its two helpers handle the plain durations and counts. A bad number is
 * replaced with a warning instead of being refused, so a profile always comes out usable.
 */
#include "sdk/common/AdNetworkProfile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sdk {

std::string_view FormatKey(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "mrec";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it is treated as a
    // banner.
    return "banner";
}

std::string_view FormatDisplayName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "App Open";
    }
    return "Banner";
}

namespace {

void FixSeconds(double& value, double fallback, std::string_view sdkName, std::string_view field) {
    // Zero is a valid duration. NaN and the infinities need the isfinite test, as infinity would
    // pass the comparison alone.
    if (std::isfinite(value) && value >= 0.0) return;
    engine::Log::Warning("{} ad profile: {} = {} is not a duration; using {}", sdkName, field, value,
                         fallback);
    value = fallback;
}

void FixCount(int& value, std::string_view sdkName, std::string_view field) {
    if (value >= 0) return;
    engine::Log::Warning("{} ad profile: {} = {} is negative; using 0", sdkName, field, value);
    value = 0;
}

}  // namespace

void Sanitize(AdNetworkProfile& p, std::string_view sdkName) {
    // These are the struct's own initial values, not those of a particular SDK's default profile.
    // A negative refresh interval in a MAX profile therefore becomes 60, although
    // DefaultMaxProfile sets 10.
    const AdNetworkProfile defaults;
    FixSeconds(p.initLatencySeconds, defaults.initLatencySeconds, sdkName, "initLatencySeconds");
    FixSeconds(p.loadLatencySeconds, defaults.loadLatencySeconds, sdkName, "loadLatencySeconds");
    FixSeconds(p.loadLatencyJitterSeconds, 0.0, sdkName, "loadLatencyJitterSeconds");
    FixSeconds(p.showDurationSeconds, defaults.showDurationSeconds, sdkName, "showDurationSeconds");
    FixSeconds(p.closeButtonDelaySeconds, defaults.closeButtonDelaySeconds, sdkName,
               "closeButtonDelaySeconds");
    FixSeconds(p.refreshIntervalSeconds, defaults.refreshIntervalSeconds, sdkName, "refreshIntervalSeconds");
    // Runs after FixSeconds, since NaN would slip through this comparison. The two steps differ in
    // effect: -5 has already become 60, while 0 or 0.2 is raised to 1.
    if (p.refreshIntervalSeconds < 1.0) {
        engine::Log::Warning("{} ad profile: refreshIntervalSeconds = {} is below 1 s; using 1", sdkName,
                             p.refreshIntervalSeconds);
        p.refreshIntervalSeconds = 1.0;
    }
    if (p.currencyCode.empty()) {
        engine::Log::Warning("{} ad profile: currencyCode is empty; using USD", sdkName);
        p.currencyCode = "USD";
    }
    // Empty names are dropped without a warning, and the list may end up empty.
    std::erase_if(p.networks, [](const std::string& n) { return n.empty(); });
    for (AdFormat f : kAllAdFormats) {
        FormatProfile& fp = p.format(f);
        std::string prefix = fmt::format("formats.{}.", FormatKey(f));
        if (!std::isfinite(fp.fillRate) || fp.fillRate < 0.0 || fp.fillRate > 1.0) {
            // Finite values go to the nearer bound, so 1.5 gives 1 and -0.2 gives 0. NaN and the
            // infinities have no sensible nearest bound and give 1.
            double fixed = std::isfinite(fp.fillRate) ? std::clamp(fp.fillRate, 0.0, 1.0) : 1.0;
            engine::Log::Warning("{} ad profile: {}fillRate = {} is outside [0, 1]; using {}", sdkName,
                                 prefix, fp.fillRate, fixed);
            fp.fillRate = fixed;
        }
        if (!std::isfinite(fp.revenue) || fp.revenue < 0.0) {
            engine::Log::Warning("{} ad profile: {}revenue = {} is not a payment; using 0", sdkName, prefix,
                                 fp.revenue);
            fp.revenue = 0.0;
        }
        // The prefix makes the logged name match the JSON path, for example
        // "formats.banner.loadErrors".
        FixCount(fp.loadErrors, sdkName, prefix + "loadErrors");
        FixCount(fp.noFillStreak, sdkName, prefix + "noFillStreak");
        FixCount(fp.displayFailures, sdkName, prefix + "displayFailures");
        FixCount(fp.neverReportsBack, sdkName, prefix + "neverReportsBack");
        // Zero is excluded because the price is multiplied by this for each earlier fill, which
        // would wipe it out after the first. Values on either side are not clamped to the nearer
        // end: both -0.5 and 1.2 become 1, meaning no decay.
        if (!std::isfinite(fp.frequencyDecay) || fp.frequencyDecay <= 0.0 || fp.frequencyDecay > 1.0) {
            engine::Log::Warning("{} ad profile: {}frequencyDecay = {} is outside (0, 1]; using 1", sdkName,
                                 prefix, fp.frequencyDecay);
            fp.frequencyDecay = 1.0;
        }
        if (!std::isfinite(fp.floorEcpm) || fp.floorEcpm < 0.0) {
            engine::Log::Warning("{} ad profile: {}floorEcpm = {} is not a price; using 0", sdkName, prefix,
                                 fp.floorEcpm);
            fp.floorEcpm = 0.0;
        }
    }
}

}  // namespace sdk
