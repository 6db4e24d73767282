#pragma once
// The remotely tunable ad settings, the JSON object stored under the remote key "AdsSettings".
// Main thread.
#include <optional>
#include <string>
#include <string_view>

namespace coinlume {

struct ParsedAdsSettings;

struct AdsRemoteSettings {
    static constexpr std::string_view RemoteKey = "AdsSettings";

    bool ShowInternetPopup = false;
    bool ShowAllAds = true;
    bool UseAdmobSDK = true;
    bool UseAdmobAppopen = true;
    bool UseMaxAppopen = true;
    bool UseAdmobCollapsible = false;
    bool DisableMaxOn2GBDevices = true;
    int NextInterstitialDelay = 10;  // seconds
    int BannerRefreshRate = 10;      // seconds
    int MRecRefreshRate = 10;        // seconds
    bool HalfADCLOSE = false;
    bool BannerCLOSE = false;
    bool RectBannerCLOSE = false;
    bool GamePlayAd = false;

    bool operator==(const AdsRemoteSettings&) const = default;

    // A record with the defaults above, overwritten by the members present. Members that are not
    // fields are ignored; a field member of the wrong type or out of the int range is ignored with a
    // warning line (the field keeps its default). Integer fields also take integral numbers such as
    // 30.0. Works on any input: truncated text, huge strings and deep nesting end in an error or are
    // skipped, never in a crash.
    static ParsedAdsSettings FromJson(std::string_view text);
};

struct ParsedAdsSettings {
    std::optional<AdsRemoteSettings> record;  // none when the text is not a JSON object
    std::string error;                        // why there is no record
};

}  // namespace coinlume
