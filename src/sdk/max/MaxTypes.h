#pragma once
// Value types of the AppLovin MAX stand-in, shaped as the vendor's Unity plugin has them.
#include <string>
#include <string_view>

#include "sdk/common/AdOverlay.h"

namespace applovin {

// Banner and MREC positions, numbered as the vendor's.
enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
using BannerPosition = AdViewPosition;
std::string_view ToString(AdViewPosition position);
sdk::Anchor AnchorOf(AdViewPosition position);

enum class ErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    SdkNotInitialized = -5002,
};

struct ErrorInfo {
    ErrorCode Code = ErrorCode::Unspecified;
    std::string Message;
    int MediatedNetworkErrorCode = 0;
    std::string MediatedNetworkErrorMessage;
    std::string AdLoadFailureInfo;
};

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0;  // USD per impression; -1 when unknown
    std::string RevenuePrecision = "estimated";
};

struct Reward {
    std::string Label = "coins";
    int Amount = 1;
};

struct SdkConfiguration {
    bool IsSuccessfullyInitialized = false;
    std::string CountryCode;
    bool IsTestModeEnabled = false;
};

}  // namespace applovin
