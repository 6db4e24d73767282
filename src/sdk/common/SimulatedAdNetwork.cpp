/*
 * Answers ad loads and shows from a stored profile and a seeded generator. A load passes through
 * fixed gates in order: connection, forced errors, forced no-fills, the fill roll, then price
 * against the floor; the first gate that stops it sets the result. The fault counters live in the
 * profile and are used up as calls arrive, while the fill counts lower later prices.
 */
#include "sdk/common/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

namespace sdk {

SimulatedAdNetwork::SimulatedAdNetwork(std::string sdkName, std::string defaultNetwork,
                                       std::uint64_t defaultSeed, AdNetworkProfile profile)
    : sdkName_(std::move(sdkName)), defaultNetwork_(std::move(defaultNetwork)), random_(defaultSeed) {
    // Runs after random_ has taken the default seed, so a seed in the profile wins over it.
    SetProfile(std::move(profile));
}

void SimulatedAdNetwork::SetProfile(AdNetworkProfile profile) {
    Sanitize(profile, sdkName_);
    profile_ = std::move(profile);
    if (profile_.seed) random_.Seed(*profile_.seed);
}

LoadOutcome SimulatedAdNetwork::NextLoad(AdFormat format) {
    // A reference into profile_, so the countdowns below change the stored profile and profile()
    // shows what is left.
    FormatProfile& fp = profile_.format(format);
    LoadOutcome out;
    out.latencySeconds = profile_.loadLatencySeconds;
    // Always draw the same number of values per load, so a fault does not shift later fills.
    float fillRoll = random_.value();
    float latencyRoll = random_.value();
    // The bound is at least 1 so that an empty network list still has a range to draw from; the
    // roll is then unused.
    int networkRoll = random_.Range(0, static_cast<int>(std::max<size_t>(profile_.networks.size(), 1)));
    out.latencySeconds += profile_.loadLatencyJitterSeconds * latencyRoll;
    if (!online()) {
        out.result = LoadResult::NoConnection;
        return out;
    }
    // With loadErrors 2 and noFillStreak 1, three online loads end as Error, Error, NoFill, and
    // the fourth reaches the fill rate.
    if (fp.loadErrors > 0) {
        --fp.loadErrors;
        out.result = LoadResult::Error;
        return out;
    }
    if (fp.noFillStreak > 0) {
        --fp.noFillStreak;
        out.result = LoadResult::NoFill;
        return out;
    }
    // fillRate 1 always fills, 0 never does.
    if (!(fillRoll < fp.fillRate) && fp.fillRate < 1.0) {
        out.result = LoadResult::NoFill;
        return out;
    }
    std::string network = profile_.networks.empty() ? defaultNetwork_ : profile_.networks[networkRoll];
    double ecpm = fp.revenue * 1000.0;
    for (const auto& [name, value] : fp.ecpmByNetwork)
        if (name == network) ecpm = value;
    // With revenue 0.01 and a decay of 0.9, the price starts at 10 and is 8.1 after two fills. A
    // load refused by the floor is not counted as a fill, so it does not lower the price further.
    ecpm *= std::pow(fp.frequencyDecay, fills_[Index(format)]);
    if (fp.floorEcpm > 0.0 && ecpm < fp.floorEcpm) {
        out.result = LoadResult::NoFill;
        return out;
    }
    ++fills_[Index(format)];
    out.result = LoadResult::Filled;
    out.network = std::move(network);
    out.revenue = ecpm / 1000.0;
    return out;
}

bool SimulatedAdNetwork::NextShowNeverReportsBack(AdFormat format) {
    FormatProfile& fp = profile_.format(format);
    if (fp.neverReportsBack <= 0) return false;
    --fp.neverReportsBack;
    return true;
}

bool SimulatedAdNetwork::NextShowFails(AdFormat format) {
    FormatProfile& fp = profile_.format(format);
    if (fp.displayFailures <= 0) return false;
    --fp.displayFailures;
    return true;
}

}  // namespace sdk
