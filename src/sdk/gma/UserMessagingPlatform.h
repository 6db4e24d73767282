#pragma once
// Stand-in for Google's consent SDK (User Messaging Platform) of a phone: one instance per
// engine. The simulated user sits in or out of the EEA (ConsentProfile). In the EEA the consent
// form is required until answered; a shown form is a panel overlay with accept and reject choices
// that takes the application's focus while it shows. Its answer writes the IAB TCF keys
// "IABTCF_PurposeConsents" (ten characters of '0' or '1', purpose n at index n-1) and
// "IABTCF_gdprApplies" (1 in the EEA, else 0) into the shared-preferences namespace of the
// engine's preference store, on the main thread, before the dismissal callback is raised.
// Headless, the simulated user answers after the profile's delay with the profile's choice; in the
// window, a person answers (AnswerForm).
//
// Every callback is called on the consent SDK's worker thread ("ump-worker"). Calls: any thread,
// unless marked main thread. Must not outlive the engine.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/common/AdOverlay.h"
#include "sdk/common/ConsentProfile.h"
#include "sdk/common/EventRelay.h"
#include "sdk/common/SdkWorker.h"

namespace engine {
class Engine;
}

namespace gma::ump {

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography Geography = DebugGeography::Disabled;
    // Debug geography applies only on a device whose hashed id is listed here.
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;  // under-age users are never shown a form
    std::optional<ConsentDebugSettings> DebugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };
enum class FormKind { Consent, PrivacyOptions };

// Receives the error, or nothing on success. Consent SDK worker thread.
using FormCallback = std::function<void(std::optional<FormError>)>;

inline constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
inline constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
// The stand-in's own record of an obtained consent (shared preferences), so a later run can
// request ads before its update.
inline constexpr const char* kConsentStatusKey = "UMP_StandIn_ConsentStatus";

struct ConsentStats {
    int updates = 0;
    int formsShown = 0;
    std::optional<ConsentRequestParameters> lastParameters;
};

class UserMessagingPlatform final : public sdk::OverlaySource {
public:
    // Main thread. Reads an earlier run's obtained consent from the shared preferences.
    explicit UserMessagingPlatform(engine::Engine& engine, sdk::ConsentProfile profile = {});
    ~UserMessagingPlatform() override;
    UserMessagingPlatform(const UserMessagingPlatform&) = delete;
    UserMessagingPlatform& operator=(const UserMessagingPlatform&) = delete;

    // --- ConsentInformation ------------------------------------------------------------------
    // Asks for the user's consent information; `onUpdate` gets the error or nothing.
    void Update(const ConsentRequestParameters& parameters, FormCallback onUpdate);
    bool CanRequestAds() const;
    ConsentStatus GetConsentStatus() const;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const;
    // Main thread: forgets the consent (and the TCF keys), as for testing on a device.
    void Reset();

    // --- ConsentForm ---------------------------------------------------------------------------
    // Shows the consent form when the last update found it required; `onDismissed` gets the error,
    // or nothing once the form was answered or when none was required.
    void LoadAndShowConsentFormIfRequired(FormCallback onDismissed);
    // Shows the privacy-options form; an error when privacy options are not required.
    void ShowPrivacyOptionsForm(FormCallback onDismissed);

    // --- The person and the simulation ------------------------------------------------------------
    // The person's choice on the form on screen; false when none shows. Posted to the main thread
    // when called elsewhere.
    bool AnswerForm(bool accept);
    std::optional<FormKind> formShowing() const;
    void SetProfile(sdk::ConsentProfile profile);
    sdk::ConsentProfile profile() const;
    ConsentStats stats() const;
    std::thread::id workerThreadId() const { return worker_.threadId(); }

    // OverlaySource: the form is a panel with the buttons "Accept" and "Reject".
    using sdk::OverlaySource::VisibleBanners;
    void VisibleBanners(std::vector<sdk::BannerOverlay>& out) const override { out.clear(); }
    using sdk::OverlaySource::CurrentFullScreen;
    bool CurrentFullScreen(sdk::FullScreenOverlay&) const override { return false; }
    std::optional<sdk::PanelOverlay> CurrentPanel() const override;
    bool CloseFullScreenAd() override { return false; }
    bool ClickBanner(int) override { return false; }
    // 0 accepts, 1 rejects.
    bool PressPanelButton(int index) override;

    // Main thread. Joins the worker, drops pending answers: no callback runs after this returns.
    void Shutdown();

private:
    struct Form {
        FormKind kind;
        FormCallback callback;
        unsigned serial;
    };

    void Schedule(double delay, std::function<void()> action);
    void Fail(double delay, FormCallback callback, int code, std::string message);
    void CompleteUpdate(const ConsentRequestParameters& parameters, const FormCallback& onUpdate);
    void StartForm(FormKind kind, FormCallback onDismissed);
    void ShowForm(FormKind kind, FormCallback onDismissed);
    bool Answer(unsigned serial, bool accept, bool simulatedUser);  // main thread

    engine::Engine& engine_;
    std::thread::id mainThread_;
    sdk::EventRelay relay_;
    sdk::SdkWorker worker_;

    mutable std::mutex mutex_;
    // guarded
    sdk::ConsentProfile profile_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy_ = PrivacyOptionsRequirementStatus::Unknown;
    bool inEea_ = false;  // as the last update resolved it
    bool formLoading_ = false;
    std::optional<Form> form_;
    unsigned nextFormSerial_ = 1;
    ConsentStats stats_;
    bool shutDown_ = false;
    std::shared_ptr<const std::atomic<bool>> online_;  // the device's connection (NetworkLink)
};

}  // namespace gma::ump
