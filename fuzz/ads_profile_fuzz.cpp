// An --ads-profile file: any text gives a profile the stand-ins can run (bad fields keep their
// defaults, out-of-range values are put back in range), never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "sdk/common/AdsProfile.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

bool Seconds(double s) {
    return std::isfinite(s) && s >= 0.0;
}

void CheckNetwork(const sdk::AdNetworkProfile& n) {
    Require(Seconds(n.initLatencySeconds) && Seconds(n.loadLatencySeconds) &&
            Seconds(n.loadLatencyJitterSeconds) && Seconds(n.showDurationSeconds));
    Require(std::isfinite(n.refreshIntervalSeconds) && n.refreshIntervalSeconds >= 1.0);
    Require(!n.currencyCode.empty());
    for (const std::string& name : n.networks) Require(!name.empty());
    for (const sdk::FormatProfile& f : n.formats) {
        Require(f.fillRate >= 0.0 && f.fillRate <= 1.0);
        Require(std::isfinite(f.revenue) && f.revenue >= 0.0);
        Require(f.loadErrors >= 0 && f.noFillStreak >= 0 && f.displayFailures >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    sdk::AdsProfile profile = sdk::ParseAdsProfile(text, "fuzz");
    CheckNetwork(profile.gma);
    CheckNetwork(profile.max);
    return 0;
}
