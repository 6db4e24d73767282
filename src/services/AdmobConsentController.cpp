#include "services/AdmobConsentController.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManagerHooks.h"
#include "monetization/DebugAds.h"
#include "monetization/ThreadDispatcher.h"
#include "sdk/gma/SharedPreferences.h"
#include "sdk/gma/UserMessagingPlatform.h"
#include "sdk/max/MaxSdk.h"
#include "services/FirebaseAnalytics.h"
#include "services/TimeScaleHolds.h"

namespace coinlume {
namespace {

namespace ump = gma::ump;

// The highest index read below is 9, so a string needs at least ten characters.
constexpr size_t kPurposeStringMinLength = 10;
// Purposes 1, 2, 3, 4, 7, 9 and 10 (purpose n at index n - 1) must all be granted.
constexpr std::array<size_t, 7> kRequiredPurposeIndexes{0, 1, 2, 3, 6, 8, 9};
// One '1' for each entry of kRequiredPurposeIndexes; change the two together, or the length check
// in CompareStringWithChars fails for every user.
constexpr std::string_view kAllGranted = "1111111";

// Copies the text out of the SDK's error, so the queued task doesn't depend on an object that
// belongs to the callback.
std::optional<std::string> MessageOf(const std::optional<ump::FormError>& error) {
    if (!error) return std::nullopt;
    return error->Message;
}

engine::PreferenceStore& Prefs() {
    return engine::Engine::Current().prefs();
}

}  // namespace

// --- Stored flags --------------------------------------------------------------------------

bool AdmobConsentController::hasUserConsent() const {
    return Prefs().GetInt(kInitializeAdsKey, 0) == 1;
}
bool AdmobConsentController::isPersonalized() {
    engine::PreferenceStore& prefs = Prefs();
    if (prefs.HasKey(kPersonalizedKey)) return prefs.GetInt(kPersonalizedKey, 1) == 1;
    // Nothing stored yet. Where the consent service says consent is required, or has not answered,
    // personalized ads would need the very consent that is still missing: requests go out
    // non-personalized until an answer is stored. Everywhere else the stored default (personalized)
    // stands.
    return !ConsentAwaited();
}

bool AdmobConsentController::ConsentAwaited() {
    auto* host = engine::Engine::Current().GetSystem<AdSdkHost>();
    if (!host) return false;  // no consent service on this engine: nobody is asked
    ump::ConsentStatus status = host->ump().GetConsentStatus();
    return status == ump::ConsentStatus::Required || status == ump::ConsentStatus::Unknown;
}
bool AdmobConsentController::isEurArea() {
    return Prefs().GetInt(kEurAreaKey, 0) == 1;
}

bool AdmobConsentController::PrivacyOptionsRequired() {
    return AdSdkHost::Of(engine::Engine::Current()).ump().GetPrivacyOptionsRequirementStatus() ==
           ump::PrivacyOptionsRequirementStatus::Required;
}

void AdmobConsentController::SetStoredFlag(std::string_view key, bool value) {
    Prefs().SetInt(key, value ? 1 : 0);
}

ump::UserMessagingPlatform& AdmobConsentController::Sdk() {
    return AdSdkHost::Of(engine()).ump();
}

// The lambda captures nothing and reads the preference at each call, so it sees later changes and
// doesn't depend on this component's lifetime.
void AdmobConsentController::Awake() {
    FirebaseAnalytics::SetPersonalizationSource([] { return AdmobConsentController::isPersonalized(); });
}

// --- The flow ------------------------------------------------------------------------------

void AdmobConsentController::GatherConsent(bool debugConsent, bool targetUnderAge, OnComplete onComplete) {
    m_OnComplete = [onComplete = std::move(onComplete)](const std::string& message) {
        if (onComplete) onComplete(message);
        SetStoredFlag(kInitializeAdsKey, true);
    };
    flowRunning_ = true;
    timedOut_ = false;
    formHoldTaken_ = false;
    ump::ConsentRequestParameters parameters;
    parameters.TagForUnderAgeOfConsent = targetUnderAge;
    if (debugConsent) {
        ump::ConsentDebugSettings debug;
        debug.Geography = ump::DebugGeography::EEA;
        debug.TestDeviceHashedIds = {TestDeviceID};
        parameters.DebugSettings = debug;
    }
    engine::Handle<AdmobConsentController> self(this);
    Sdk().Update(parameters, [self](const std::optional<ump::FormError>& error) {
        ThreadDispatcher::Enqueue([self, message = MessageOf(error)] {
            if (AdmobConsentController* c = self.get()) c->OnUpdateAnswered(message);
        });
    });
}

void AdmobConsentController::OnUpdateAnswered(const std::optional<std::string>& error) {
    if (error) {
        Complete("Consent UpdateError : " + *error);
        return;
    }
    ump::UserMessagingPlatform& sdk = Sdk();
    // No form is needed here, so the flow ends without CheckPurposeConsent and the two derived
    // flags keep their stored values.
    if (sdk.CanRequestAds()) {
        Complete("Consent CanRequestAds");
        return;
    }
    // Armed before the form is requested, so that the loss of focus it causes is recognised by
    // OnApplicationFocus.
    consentFlag_ = true;
    if (AdsManagerHooks* ads = AdsManagerHooks::current()) ads->SetAppOpenAutoShow(false);
    engine::Handle<AdmobConsentController> self(this);
    sdk.LoadAndShowConsentFormIfRequired([self](const std::optional<ump::FormError>& formError) {
        ThreadDispatcher::Enqueue([self, message = MessageOf(formError)] {
            if (AdmobConsentController* c = self.get()) c->OnFormDismissed(message);
        });
    });
}

void AdmobConsentController::OnFormDismissed(const std::optional<std::string>& error) {
    if (error) {
        Complete("Consent ShowError : " + *error);
        return;
    }
    CheckPurposeConsent();
    // The networks started without this answer (the fallback ran first): they hear it now.
    if (timedOut_) PushConsentToNetworks();
    Complete("Consent Obtained Successfully");
}

void AdmobConsentController::OnConsentTimedOut() {
    if (!flowRunning_ || timedOut_) return;
    timedOut_ = true;
    // The form may never come: the next loss of focus is then an ad's, and must not stop the game's
    // time. A form that does come late still holds time while it shows (OnApplicationFocus).
    consentFlag_ = false;
    DebugAds::Log(DebugTag::Consent,
                  isPersonalized() ? "The consent flow has not answered; the ad networks start without it"
                                   : "The consent flow has not answered; the ad networks start with "
                                     "non-personalized ads until it does");
}

void AdmobConsentController::PushConsentToNetworks() {
    FirebaseAnalytics::UpdateConsentStatus();
    bool personalized = isPersonalized();
    applovin::MaxSdk& max = AdSdkHost::Of(engine()).max();
    max.SetDoNotSell(!personalized);
    max.SetHasUserConsent(personalized);
    DebugAds::Log(DebugTag::Applovin,
                  engine::format::Positional("DoNotSell : {0}", personalized ? "False" : "True"));
    DebugAds::Log(DebugTag::Applovin,
                  engine::format::Positional("HasUserConsent : {0}", personalized ? "True" : "False"));
}

void AdmobConsentController::Complete(const std::string& message) {
    // Makes completion happen once per flow; a repeated answer is ignored.
    if (!flowRunning_) return;
    flowRunning_ = false;
    // A form that never took the focus (it failed to load) must not stop the game's time at a later,
    // unrelated loss of focus, when nothing would restore it.
    consentFlag_ = false;
    // The chain is moved out and the member cleared before the call, so an action that starts a
    // new flow doesn't have its new chain wiped afterwards.
    OnComplete chain = std::move(m_OnComplete);
    m_OnComplete = nullptr;
    if (chain) chain(message);
}

void AdmobConsentController::OnApplicationFocus(bool focused) {
    if (focused || formHoldTaken_) return;
    // Before the fallback the flag marks a requested form; after it, a form that comes late.
    if (!consentFlag_ && !(timedOut_ && flowRunning_)) return;
    // Only the form's own loss of focus stops time: one that comes while no consent form is on
    // screen belongs to something else (an ad) and would never be given back.
    if (Sdk().formShowing() != ump::FormKind::Consent) return;
    consentFlag_ = false;
    formHoldTaken_ = true;
    // The no-internet popup may stop time as well: the form's hold restores the scale found before
    // the first hold, and only once neither holds time any more.
    TimeScaleHolds::Of(engine()).Hold(TimeScaleHolds::Owner::ConsentForm);
    DebugAds::Log(DebugTag::AppCycle, "TimeScale : 0");
    // Runs last in the chain: after the caller's action and the stored consent.
    m_OnComplete = [previous = std::move(m_OnComplete)](const std::string& message) {
        if (previous) previous(message);
        float scale =
            TimeScaleHolds::Of(engine::Engine::Current()).Release(TimeScaleHolds::Owner::ConsentForm);
        DebugAds::Log(DebugTag::AppCycle, engine::format::Positional("TimeScale : {0}", scale));
    };
}

// --- Purposes ------------------------------------------------------------------------------

void AdmobConsentController::CheckPurposeConsent() {
    gma::SharedPreferences shared(engine::Engine::Current());
    // A missing string reads as empty and a missing number as 0, which gives "not personalized"
    // and "not in the area" below.
    std::string purposes = shared.GetString(ump::kPurposeConsentsKey, "");
    int gdprApplies = shared.GetInt(ump::kGdprAppliesKey, 0);
    DebugAds::Log(DebugTag::Consent, engine::format::Positional("PurposeConsents = {0}, gdprApplies = {1}",
                                                                purposes, gdprApplies));
    SetStoredFlag(kEurAreaKey, gdprApplies == 1);
    bool personalized = false;
    if (!purposes.empty() && purposes.size() >= kPurposeStringMinLength) {
        std::array<char, kRequiredPurposeIndexes.size()> tested{};
        // Picks out the seven required characters. "1111011111" passes, because index 4 (purpose
        // 5) is not tested; "1101111111" fails at index 2 (purpose 3).
        for (size_t i = 0; i < tested.size(); ++i) tested[i] = purposes[kRequiredPurposeIndexes[i]];
        personalized = CompareStringWithChars(kAllGranted, tested);
    }
    SetStoredFlag(kPersonalizedKey, personalized);
}

bool AdmobConsentController::CompareStringWithChars(std::string_view consent, std::span<const char> aquired) {
    if (consent.size() != aquired.size()) return false;
    for (size_t i = 0; i < consent.size(); ++i)
        if (consent[i] != aquired[i]) return false;
    return true;
}

// --- Privacy options -----------------------------------------------------------------------

void AdmobConsentController::ShowPrivacyOptionsForm(OnPrivacyOptions onComplete) {
    engine::Handle<AdmobConsentController> self(this);
    Sdk().ShowPrivacyOptionsForm(
        [self, onComplete = std::move(onComplete)](const std::optional<ump::FormError>& error) {
            ThreadDispatcher::Enqueue([self, onComplete, message = MessageOf(error)] {
                AdmobConsentController* c = self.get();
                // If the controller has gone, the caller's action is dropped too.
                if (!c) return;
                // The flags are refreshed before the action runs, so it can read the new choice;
                // after an error they stay as they were.
                if (!message) c->CheckPurposeConsent();
                if (onComplete) onComplete(message);
            });
        });
}

}  // namespace coinlume
