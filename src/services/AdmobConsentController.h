#pragma once
// Gathers the user's consent with Google's consent SDK before any ad network starts, derives the
// stored flags "UMP_isPersonalized" and "UMP_isEurArea" from the IAB TCF strings that the SDK leaves
// in the shared preferences, and stops the game's time while the consent form covers the game.
//
// Threads: the consent SDK answers on its own thread; every answer is posted to the package's
// main-thread queue, so the flow, the completion chain and the stored flags all run on the main
// thread, and an answer that arrives after the controller is gone is dropped.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace gma::ump {
class UserMessagingPlatform;
struct FormError;
}  // namespace gma::ump

namespace coinlume {

class AdmobConsentController : public engine::Component {
public:
    using OnComplete = std::function<void(const std::string&)>;
    // Receives the error message, or none on success.
    using OnPrivacyOptions = std::function<void(const std::optional<std::string>&)>;

    static constexpr std::string_view kInitializeAdsKey = "UMP_initializeAds";
    static constexpr std::string_view kPersonalizedKey = "UMP_isPersonalized";
    static constexpr std::string_view kEurAreaKey = "UMP_isEurArea";

    // Hashed id of a test device for consent debugging (a setting).
    std::string TestDeviceID = "7A3C51E08F2B49D6A1C0E5F3B8D24C97_";

    // "UMP_initializeAds" is 1: a consent flow has completed on this device.
    bool hasUserConsent() const;
    // "UMP_isPersonalized" is 1. Absent: true, except while the consent service says consent is
    // required or has not answered yet (then nobody has agreed to personalized ads). Main thread.
    static bool isPersonalized();
    // No answer can be taken as given: the consent service reports consent required, or has not
    // answered. Main thread.
    static bool ConsentAwaited();
    // "UMP_isEurArea" is 1 (absent: 0). Main thread.
    static bool isEurArea();
    // The consent SDK's privacy-options requirement status is "required".
    static bool PrivacyOptionsRequired();

    // Runs the consent flow; `onComplete` gets one message, on the main thread: "Consent UpdateError : "
    // or "Consent ShowError : " followed by the SDK's message, "Consent CanRequestAds", or "Consent
    // Obtained Successfully".
    void GatherConsent(bool debugConsent, bool targetUnderAge, OnComplete onComplete);
    // Shows the privacy-options form; `onComplete` runs on the main thread.
    void ShowPrivacyOptionsForm(OnPrivacyOptions onComplete);

    // Recomputes the two stored flags from "IABTCF_PurposeConsents" and "IABTCF_gdprApplies".
    void CheckPurposeConsent();
    // Equal lengths and every character equal.
    static bool CompareStringWithChars(std::string_view consent, std::span<const char> aquired);

    // The ads manager's fallback has started the networks without an answer. The flow may still
    // answer; its answer is then passed on to the networks.
    void OnConsentTimedOut();

    void Awake() override;
    void OnApplicationFocus(bool focused) override;

    bool consentFlag() const { return consentFlag_; }

private:
    void OnUpdateAnswered(const std::optional<std::string>& error);
    void OnFormDismissed(const std::optional<std::string>& error);
    void Complete(const std::string& message);
    void PushConsentToNetworks();
    static void SetStoredFlag(std::string_view key, bool value);
    gma::ump::UserMessagingPlatform& Sdk();

    OnComplete m_OnComplete;
    bool consentFlag_ = false;
    bool flowRunning_ = false;
    bool timedOut_ = false;       // the fallback ran before the flow completed
    bool formHoldTaken_ = false;  // the form's loss of focus has stopped time (once per flow)
};

}  // namespace coinlume
