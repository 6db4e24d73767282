#pragma once
// Stand-in for the attribution analytics SDK: pre-initialization and initialization with an app key
// (16 lower-case hexadecimal digits), a configuration record, an attribution callback and an
// init-completed callback, and ad-impression reports. Callbacks run on the game's main thread,
// posted through the engine's platform queue.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace attribution {

struct Config {
    bool logging = false;  // the SDK's own log lines
    bool debugMode = false;
    bool gdprArea = false;
    bool coppa = false;
    bool kidsApp = false;
    bool limitAdTracking = false;
    std::string customerUserId;  // empty: none
};

struct RemoteConfigSettings {
    bool enabled = false;  // the SDK fetches its own remote settings
};

using PropertyValue = std::variant<std::string, int64_t, double, bool>;

struct AdImpression {
    std::string adNetworkPlatform;
    std::string mediationPlatform;
    std::optional<std::string> adNetworkAppId;  // none: not given
    std::optional<std::string> adUnitId;
    int adType = 0;
    double ecpm = 0.0;
    std::string currency;
    bool rendered = false;
    std::map<std::string, PropertyValue> customProperties;
    bool operator==(const AdImpression&) const = default;
};

// Init-completed codes.
inline constexpr int kInitSuccess = 0;
inline constexpr int kInitInvalidAppKey = 1;

// Main thread. errorCode 0: `data` holds the attribution; otherwise it is empty.
using AttributionCallback =
    std::function<void(int errorCode, const std::map<std::string, std::string>& data)>;
// Main thread.
using InitCompletedCallback = std::function<void(int code)>;

class AttributionSdk {
public:
    // Main thread.
    static void PreInit(const std::string& appKey);
    // Main thread. Completes after the simulated start: the init-completed callback with kInitSuccess,
    // then the attribution callback; with an invalid key, kInitInvalidAppKey and no attribution.
    static void Init(const std::string& appKey, const Config& config, AttributionCallback onAttribution,
                     InitCompletedCallback onInitCompleted, const RemoteConfigSettings& remote);
    // Any thread. Recorded once the SDK holds a valid app key (from PreInit or Init); dropped with a
    // warning before that.
    static void TrackAdImpression(const AdImpression& impression);

    static bool IsValidAppKey(std::string_view appKey);
};

}  // namespace attribution
