#include "services/AdvertisingIdClient.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace coinlume {

AdvertisingIdInfo AdvertisingIdClient::getAdvertisingIdInfo(const engine::Engine& engine) {
    // A version-4 shaped id from the run's seed, so that a run repeats; the game's generator is left alone.
    uint64_t x = engine.options().seed * 0x9E3779B97F4A7C15ull + 0x5DEECE66Dull;
    x ^= x >> 29;
    AdvertisingIdInfo info;
    info.id = fmt::format("{:08x}-{:04x}-4{:03x}-8{:03x}-{:012x}", static_cast<uint32_t>(x >> 32),
                          static_cast<uint32_t>(x >> 16) & 0xffff, static_cast<uint32_t>(x >> 4) & 0xfff,
                          static_cast<uint32_t>(x) & 0xfff, x & 0xffffffffffffull);
    info.isLimitAdTrackingEnabled = false;
    return info;
}

}  // namespace coinlume
