#pragma once
// Value types of the Google Mobile Ads stand-in, shaped as the vendor's Unity plugin has them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/common/AdOverlay.h"
#include "sdk/common/InlineFunction.h"

namespace gma {

// The SDK's own position enumeration, numbered as the vendor's.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
// "Top", "Bottom", "TopLeft", ...; "Center" for values outside the enumeration.
std::string_view ToString(AdPosition position);
sdk::Anchor AnchorOf(AdPosition position);

// A banner size in dp. Anchored adaptive sizes keep only their width (FullWidth for the screen's
// width); the SDK picks the height when the banner is laid out.
class AdSize {
public:
    enum class Type { Standard, AnchoredAdaptive };
    static constexpr int FullWidth = -1;

    constexpr AdSize(int width, int height) : width_(width), height_(height) {}
    constexpr AdSize(int width, int height, Type type) : width_(width), height_(height), type_(type) {}
    static const AdSize Banner;           // 320 x 50
    static const AdSize MediumRectangle;  // 300 x 250
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    int Width() const { return width_; }
    int Height() const { return height_; }  // 0 for an anchored adaptive size
    Type AdType() const { return type_; }
    bool operator==(const AdSize&) const = default;

private:
    int width_;
    int height_;
    Type type_ = Type::Standard;
};
inline const AdSize AdSize::Banner{320, 50};
inline const AdSize AdSize::MediumRectangle{300, 250};

struct AdRequest {
    std::map<std::string, std::string> Extras;
    std::vector<std::string> Keywords;
};

// Error codes as the SDK numbers them.
enum class ErrorCode {
    InternalError = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    AdAlreadyUsed = 4,
    AppNotForeground = 6,
    AdNotReady = 7
};

class AdError {
public:
    AdError() = default;
    AdError(int code, std::string message, std::string domain = "com.google.android.gms.ads")
        : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}
    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    const std::string& GetDomain() const { return domain_; }

private:
    int code_ = 0;
    std::string message_;
    std::string domain_;
};

class LoadAdError : public AdError {
public:
    using AdError::AdError;
};

// A paid event's value: micro-units (1/1,000,000) of the currency.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    long long Value = 0;
    std::string CurrencyCode;
    PrecisionType Precision = PrecisionType::Estimated;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};
// A rewarded show's reward callback, kept in place up to a handle and a few values.
using RewardCallback = sdk::InlineFunction<void(const Reward&), 48>;

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };
enum class TagForUnderAgeOfConsent { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
    std::string maxAdContentRating;
    std::vector<std::string> testDeviceIds;
};

struct AdapterStatus {
    enum class State { NotReady = 0, Ready = 1 };
    State InitializationState = State::NotReady;
    std::string Description;
    int Latency = 0;  // milliseconds
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> AdapterStatusMap;
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return AdapterStatusMap; }
};
// MobileAds::Initialize's completion, kept in place up to a handle and a few values.
using InitializationCallback = sdk::InlineFunction<void(const InitializationStatus&), 48>;

}  // namespace gma
