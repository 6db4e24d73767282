/*
 * Drives a button that reopens the privacy form and spreads the resulting choice. OpenSettings
 * takes isLoading as its lock, asks the consent controller for the form, and finishes in a task
 * queued on ThreadDispatcher, where the button is refreshed, the lock released and, without an
 * error, the new state sent to analytics and MAX.
 */
#include "services/ConsentSettings.h"

#include "monetization/AdSdkHost.h"
#include "monetization/AdsManagerHooks.h"
#include "monetization/DebugAds.h"
#include "monetization/ThreadDispatcher.h"
#include "services/AdmobConsentController.h"
#include "services/FirebaseAnalytics.h"
#include "services/MobileToast.h"

namespace coinlume {

void ConsentSettings::Start() {
    RefreshButton();
}

void ConsentSettings::RefreshButton() {
    if (engine::GameObject* button = SettingsBtn.get())
        button->SetActive(AdmobConsentController::PrivacyOptionsRequired());
}

void ConsentSettings::OpenSettings() {
    if (isLoading) return;
    AdsManagerHooks* ads = AdsManagerHooks::current();
    AdmobConsentController* consent = ads ? ads->consentController() : nullptr;
    if (!consent) {
        DebugAds::LogError(DebugTag::Consent, "No consent controller; the privacy options cannot be shown");
        return;
    }
    isLoading = true;
    MobileToast::Show("Loading Consent!", false);
    // The form can outlast this component, so the callbacks carry a handle and resolve it again
    // before touching a member.
    engine::Handle<ConsentSettings> self(this);
    consent->ShowPrivacyOptionsForm([self](const std::optional<std::string>& error) {
        ThreadDispatcher::Enqueue([self, error] {
            ConsentSettings* settings = self.get();
            if (!settings) return;
            settings->RefreshButton();
            // Released before the error test, so a failed form can be tried again.
            settings->isLoading = false;
            if (error) {
                DebugAds::LogError(DebugTag::Consent,
                                   "Failed to show privacy options with error : " + *error);
                return;
            }
            FirebaseAnalytics::UpdateConsentStatus();
            bool personalized = AdmobConsentController::isPersonalized();
            applovin::MaxSdk& max = AdSdkHost::Of(settings->engine()).max();
            // The two flags are opposites: personalized ads mean do-not-sell off and user consent
            // on.
            max.SetDoNotSell(!personalized);
            max.SetHasUserConsent(personalized);
        });
    });
}

}  // namespace coinlume
