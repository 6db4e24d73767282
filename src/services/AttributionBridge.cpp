/*
 * Hands paid ad impressions from AppLovin MAX and AdMob to the attribution SDK in one common
 * shape. Starting the component registers it as the current bridge, checks the app key and
 * initialises the SDK. The two static trackers then pass through one shared gate, which reads
 * atomics because reports may come on the ad SDKs' threads. Behind it, each tracker turns its
 * source's revenue into a price per thousand impressions and its format label into a numeric ad
 * type.
 */
#include "services/AttributionBridge.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/attribution/AttributionSdk.h"

namespace coinlume {
namespace {

std::map<std::string, attribution::PropertyValue> CustomProperties() {
    return {{"K1", std::string("V1")}, {"K2", std::string("V2")}, {"K3", int64_t{2}}};
}

// Narrows the view without copying, so the result is valid only as long as the caller's text.
// Emptiness is tested before each front() or back(), so a blank-only label ends as an empty view.
std::string_view TrimBlanks(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Case matters after trimming: " INTER " gives 3, while "inter" gives 0, as does "APPOPEN".
int AttributionBridge::AdType(std::string_view label) {
    std::string_view l = TrimBlanks(label);
    if (l == "BANNER") return 5;
    if (l == "INTER") return 3;
    if (l == "LEADER" || l == "MREC") return 8;
    if (l == "REWARDED") return 4;
    return 0;
}

bool AttributionBridge::IsWellFormedAppKey(std::string_view key) {
    if (key.size() != 16) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void AttributionBridge::Start() {
    instance = this;
    // Rearms the warning, so a later absence, after this bridge is destroyed, is logged once
    // again.
    absenceReported_ = false;
    InitSDK();
}

void AttributionBridge::OnDestroy() {
    // The exchange clears `instance` only if it still points here; when a newer bridge has
    // started, its registration and its on flag stay. A local copy is needed because a failed
    // exchange overwrites the expected value.
    AttributionBridge* self = this;
    if (instance.compare_exchange_strong(self, nullptr)) attributionOn_ = false;
}

void AttributionBridge::InitSDK() {
    engine::Log::Info("AttributionBridge: starting the attribution SDK");
    if (AppKey.empty()) {
        attributionOn_ = false;
        engine::Log::Info("AttributionBridge: no app key is set; attribution is off");
        return;
    }
    if (!IsWellFormedAppKey(AppKey)) {
        attributionOn_ = false;
        engine::Log::Error(
            "AttributionBridge: the app key is not 16 lower-case hexadecimal digits; attribution is off");
        return;
    }
    attribution::AttributionSdk::PreInit(AppKey);
    attribution::Config config;
    config.logging = true;
    attribution::RemoteConfigSettings remote;
    remote.enabled = true;
    // The callbacks hold nothing of the component: they may run after it is gone.
    attribution::AttributionSdk::Init(
        AppKey, config,
        [](int errorCode, const std::map<std::string, std::string>& data) {
            // Error data goes out as a bare code. For the JSON, the replace handler substitutes
            // invalid UTF-8, where the default one would throw inside the callback.
            if (errorCode != 0)
                engine::Log::Info("AttributionBridge: attribution error code {}", errorCode);
            else
                engine::Log::Info(
                    "AttributionBridge: attribution {}",
                    nlohmann::json(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        },
        [](int code) { engine::Log::Info("AttributionBridge: init completed with code {}", code); }, remote);
    // Reporting opens as soon as Init returns; the completion code is only logged and does not
    // change this flag.
    attributionOn_ = true;
}

bool AttributionBridge::ReadyToReport() {
    if (!instance.load()) {
        // Reports come with every paid impression: one line says the bridge is missing, not each one.
        if (!absenceReported_.exchange(true))
            engine::Log::Warning(
                "AttributionBridge has not started or is gone; ad impressions are not reported to "
                "attribution until one starts");
        return false;
    }
    return attributionOn_.load();
}

void AttributionBridge::trackAdImpression(const MaxAdInfo& adInfo) {
    if (!ReadyToReport()) return;
    engine::Log::Info("AttributionBridge: MAX impression {} {} {} {}", adInfo.NetworkName,
                      adInfo.AdUnitIdentifier, adInfo.AdFormat, adInfo.Revenue);
    attribution::AdImpression impression;
    impression.adNetworkPlatform = adInfo.NetworkName;
    impression.mediationPlatform = "AppLovin";
    impression.adUnitId = adInfo.AdUnitIdentifier;
    impression.adType = AdType(adInfo.AdFormat);
    // Revenue is dollars for one impression, so 0.002 becomes an eCPM of 2.0.
    impression.ecpm = adInfo.Revenue * 1000.0;
    impression.currency = "USD";
    impression.rendered = true;
    impression.customProperties = CustomProperties();
    attribution::AttributionSdk::TrackAdImpression(impression);
}

void AttributionBridge::trackAdImpressionAdmob(const AdmobPaidValue& adInfo, std::string_view type) {
    if (!ReadyToReport()) return;
    // In currency units, as MAX's line beside it (the paid value itself comes in micro-units).
    engine::Log::Info("AttributionBridge: AdMob impression {} {} {}", type,
                      static_cast<double>(adInfo.Value) / 1e6, adInfo.CurrencyCode);
    attribution::AdImpression impression;
    impression.adNetworkPlatform = "Admob";
    impression.mediationPlatform = "none";
    impression.adType = AdType(type);
    // Micro-units to units divides by 1,000,000 and per-thousand multiplies by 1000, hence one
    // division by 1000: 2000 micros give 2.0.
    impression.ecpm = static_cast<double>(adInfo.Value) / 1000.0;
    impression.currency = adInfo.CurrencyCode;
    impression.rendered = true;
    impression.customProperties = CustomProperties();
    attribution::AttributionSdk::TrackAdImpression(impression);
}

}  // namespace coinlume
