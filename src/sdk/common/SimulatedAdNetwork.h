#pragma once
// The dice behind an SDK stand-in: decides, from its profile and its own seeded generator, how each
// load ends and when, whether a show fails, and who is credited with a fill. Same seed and same
// calls, same answers. Not thread-safe: the owning SDK calls it under its own lock.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "sdk/common/AdNetworkProfile.h"

namespace sdk {

// NoConnection: the device is offline; the request never reached the network.
enum class LoadResult { Filled, NoFill, Error, NoConnection };

struct LoadOutcome {
    LoadResult result = LoadResult::Filled;
    double latencySeconds = 0.0;
    std::string network;   // filled only
    double revenue = 0.0;  // per impression, filled only
};

class SimulatedAdNetwork {
public:
    // `defaultNetwork` is credited when the profile names none; `defaultSeed` seeds the generator
    // when the profile has no seed of its own.
    SimulatedAdNetwork(std::string sdkName, std::string defaultNetwork, std::uint64_t defaultSeed,
                       AdNetworkProfile profile);

    // Sanitizes (logging what it fixes); a profile with a seed reseeds the generator.
    void SetProfile(AdNetworkProfile profile);
    const AdNetworkProfile& profile() const { return profile_; }

    // The device's connection (NetworkLink); without one the device is always online.
    void SetConnection(std::shared_ptr<const std::atomic<bool>> online) { online_ = std::move(online); }
    bool online() const { return !online_ || online_->load(); }

    // Offline, every load answers NoConnection and leaves the fault counters alone. Otherwise consumes
    // fault counters first (load errors, then no-fill streak), then rolls the fill rate; a filled
    // bid priced under the format's floor is no fill.
    LoadOutcome NextLoad(AdFormat format);
    // Consumes one display failure when any is left.
    bool NextShowFails(AdFormat format);
    // Consumes one show that never reports back when any is left.
    bool NextShowNeverReportsBack(AdFormat format);

private:
    std::string sdkName_;
    std::string defaultNetwork_;
    AdNetworkProfile profile_;
    engine::Random random_;
    std::shared_ptr<const std::atomic<bool>> online_;
    std::array<int, kAdFormatCount> fills_{};  // this session's fills by format (the frequency decay)
};

}  // namespace sdk
