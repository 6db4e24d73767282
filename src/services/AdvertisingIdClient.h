#pragma once
// Google Play services' advertising-id client. On this platform a stand-in: every run reports the same
// made-up id for its seed, with limited ad tracking off. Main thread.
#include <string>

namespace engine {
class Engine;
}

namespace coinlume {

struct AdvertisingIdInfo {
    std::string id;
    bool isLimitAdTrackingEnabled = false;
};

class AdvertisingIdClient {
public:
    static AdvertisingIdInfo getAdvertisingIdInfo(const engine::Engine& engine);
};

}  // namespace coinlume
