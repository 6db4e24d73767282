/*
 * Simulates a consent SDK: an update decides whether consent is needed, a form collects the
 * answer, and the answer is stored in the shared preferences. Requests check state under mutex_,
 * then queue timed work on worker_, and callbacks leave through relay_. A shown form lives in
 * form_ until Answer takes it out on the main thread, writes the preference keys and queues the
 * dismissal callback. mutex_ is not recursive, so code holding it may queue work but must not call
 * a method that locks it again.
 */
#include "sdk/gma/UserMessagingPlatform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/common/NetworkLink.h"

namespace gma::ump {
namespace {
constexpr int kInternalError = 1;
constexpr int kNetworkError = 2;
constexpr int kInvalidOperation = 3;
using engine::PrefNamespace;
}  // namespace

// Must run on the main thread, because the constructing thread's id is what AnswerForm later
// compares against. Only a stored Obtained is taken over; any other stored value leaves status_
// Unknown. privacy_ is not restored, so it stays Unknown until an update succeeds.
UserMessagingPlatform::UserMessagingPlatform(engine::Engine& engine, sdk::ConsentProfile profile)
    : engine_(engine),
      mainThread_(std::this_thread::get_id()),
      relay_(engine.platformQueue()),
      worker_(engine, "ump-worker"),
      online_(sdk::NetworkLink::Of(engine).state()) {
    sdk::Sanitize(profile);
    profile_ = std::move(profile);
    if (engine_.prefs().GetInt(kConsentStatusKey, 0, PrefNamespace::Shared) ==
        static_cast<int>(ConsentStatus::Obtained))
        status_ = ConsentStatus::Obtained;
}

UserMessagingPlatform::~UserMessagingPlatform() {
    Shutdown();
}

// The flag makes a second call, such as the destructor's after an explicit Shutdown, return at
// once. The relay closes before the worker stops, so an action still running can't queue more work
// through Schedule.
void UserMessagingPlatform::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (shutDown_) return;
        shutDown_ = true;
    }
    relay_.Close();
    // mutex_ must be free here: queued actions such as CompleteUpdate and ShowForm lock it, so
    // joining the worker while holding it could deadlock.
    worker_.Stop();
    // Declared outside the locked block so that the form's callback, and whatever it captured, is
    // destroyed after mutex_ is released.
    std::optional<Form> form;
    {
        std::lock_guard lock(mutex_);
        form.swap(form_);
    }
}

// Takes no lock, so callers may hold mutex_. Once the relay is closed the action is dropped
// silently.
void UserMessagingPlatform::Schedule(double delay, std::function<void()> action) {
    if (!relay_.open()) return;
    worker_.Schedule(delay, std::move(action));
}

// Reports an error later from the worker and never calls back directly. That is why callers may
// use it while holding mutex_, and why a callback that calls back into this class doesn't deadlock
// on the failing call's lock. Without a callback nothing is queued.
void UserMessagingPlatform::Fail(double delay, FormCallback callback, int code, std::string message) {
    if (!callback) return;
    Schedule(delay, [this, callback = std::move(callback), error = FormError{code, std::move(message)}] {
        relay_.Deliver([callback, error] { callback(error); });
    });
}

void UserMessagingPlatform::Update(const ConsentRequestParameters& parameters, FormCallback onUpdate) {
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    ++stats_.updates;
    stats_.lastParameters = parameters;
    // The request is already counted in stats_ at this point, but its callback is dropped and
    // status_ keeps its old value.
    if (profile_.updateNeverCompletes) {
        engine::Log::Info("UMP: the consent information update will never answer (simulated fault)");
        return;
    }
    Schedule(profile_.updateLatencySeconds,
             [this, parameters, onUpdate = std::move(onUpdate)] { CompleteUpdate(parameters, onUpdate); });
}

// Runs on the worker once the latency has passed. Connection and profile are read now, not when
// Update was called, so a change in between counts. Both error branches leave status_, privacy_
// and inEea_ as they were, so a consent obtained earlier survives a failed update.
void UserMessagingPlatform::CompleteUpdate(const ConsentRequestParameters& parameters,
                                           const FormCallback& onUpdate) {
    std::optional<FormError> error;
    {
        std::lock_guard lock(mutex_);
        if (!online_->load()) {
            // The consent service cannot be reached: the answer stays unknown.
            error = FormError{kNetworkError, "Error making request: no internet connection."};
        } else if (!profile_.updateErrorMessage.empty()) {
            error = FormError{kInternalError, profile_.updateErrorMessage};
        } else {
            bool eea = profile_.inEea;
            // The debug geography overrides the profile only on a listed device. With inEea false,
            // geography EEA and this device's id in the list, eea becomes true; without the id it
            // stays false and the log names the id to add.
            if (parameters.DebugSettings && parameters.DebugSettings->Geography != DebugGeography::Disabled) {
                const auto& ids = parameters.DebugSettings->TestDeviceHashedIds;
                if (std::find(ids.begin(), ids.end(), profile_.deviceHashedId) != ids.end()) {
                    eea = parameters.DebugSettings->Geography == DebugGeography::EEA;
                } else {
                    engine::Log::Info(
                        "UMP: debug geography ignored: this device is not a test device; add \"{}\" to the "
                        "test-device hashed ids",
                        profile_.deviceHashedId);
                }
            }
            inEea_ = eea;
            // Outside the EEA even an Obtained status turns into NotRequired. For an under-age
            // user inside it, Obtained is kept and anything else becomes NotRequired. Either way
            // no form can follow, since both form requests test for Required.
            if (!eea || parameters.TagForUnderAgeOfConsent) {
                status_ = status_ == ConsentStatus::Obtained && eea ? ConsentStatus::Obtained
                                                                    : ConsentStatus::NotRequired;
                privacy_ = PrivacyOptionsRequirementStatus::NotRequired;
            } else {
                // An earlier answer is not asked for again, but privacy options become available
                // so that the user can change it.
                if (status_ != ConsentStatus::Obtained) status_ = ConsentStatus::Required;
                privacy_ = PrivacyOptionsRequirementStatus::Required;
            }
        }
    }
    // Delivered after mutex_ is released, so the callback may query the new status or request a
    // form.
    if (onUpdate) relay_.Deliver([onUpdate, error] { onUpdate(error); });
}

bool UserMessagingPlatform::CanRequestAds() const {
    std::lock_guard lock(mutex_);
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

ConsentStatus UserMessagingPlatform::GetConsentStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

PrivacyOptionsRequirementStatus UserMessagingPlatform::GetPrivacyOptionsRequirementStatus() const {
    std::lock_guard lock(mutex_);
    return privacy_;
}

// Clears memory and stored keys together; if the status key stayed, the next instance would start
// as Obtained again. A form that is loading or showing is left alone.
void UserMessagingPlatform::Reset() {
    {
        std::lock_guard lock(mutex_);
        status_ = ConsentStatus::Unknown;
        privacy_ = PrivacyOptionsRequirementStatus::Unknown;
        inEea_ = false;
    }
    auto& prefs = engine_.prefs();
    prefs.DeleteKey(kConsentStatusKey, PrefNamespace::Shared);
    prefs.DeleteKey(kPurposeConsentsKey, PrefNamespace::Shared);
    prefs.DeleteKey(kGdprAppliesKey, PrefNamespace::Shared);
}

void UserMessagingPlatform::LoadAndShowConsentFormIfRequired(FormCallback onDismissed) {
    {
        std::lock_guard lock(mutex_);
        if (shutDown_) return;
        // Unknown counts as nothing to ask too: before the first successful update the callback
        // gets no error and no form appears.
        if (status_ != ConsentStatus::Required) {
            // Nothing to ask: dismissed at once without an error.
            if (onDismissed)
                Schedule(0.0, [this, onDismissed = std::move(onDismissed)] {
                    relay_.Deliver([onDismissed] { onDismissed(std::nullopt); });
                });
            return;
        }
    }
    // The block above has released mutex_ because StartForm locks it itself.
    StartForm(FormKind::Consent, std::move(onDismissed));
}

void UserMessagingPlatform::ShowPrivacyOptionsForm(FormCallback onDismissed) {
    {
        std::lock_guard lock(mutex_);
        if (shutDown_) return;
        // After a restart with stored consent, privacy_ is still Unknown, so this fails until an
        // update has found the options required.
        if (privacy_ != PrivacyOptionsRequirementStatus::Required) {
            Fail(0.0, std::move(onDismissed), kInvalidOperation, "Privacy options form is not required.");
            return;
        }
    }
    StartForm(FormKind::PrivacyOptions, std::move(onDismissed));
}

void UserMessagingPlatform::StartForm(FormKind kind, FormCallback onDismissed) {
    std::lock_guard lock(mutex_);
    // formLoading_ covers the time from the request to ShowForm, and form_ the time from there to
    // the answer. Together they allow one form at a time.
    if (form_ || formLoading_) {
        Fail(0.0, std::move(onDismissed), kInvalidOperation, "A form is already being shown.");
        return;
    }
    if (!profile_.formErrorMessage.empty()) {
        Fail(profile_.formLoadLatencySeconds, std::move(onDismissed), kInternalError,
             profile_.formErrorMessage);
        return;
    }
    formLoading_ = true;
    Schedule(profile_.formLoadLatencySeconds,
             [this, kind, onDismissed = std::move(onDismissed)] { ShowForm(kind, onDismissed); });
}

void UserMessagingPlatform::ShowForm(FormKind kind, FormCallback onDismissed) {
    unsigned serial = 0;
    double answerDelay = 0;
    {
        std::lock_guard lock(mutex_);
        formLoading_ = false;
        // Serials start at 1, which leaves 0 free to mean "whichever form shows" in Answer.
        serial = nextFormSerial_++;
        form_ = Form{kind, std::move(onDismissed), serial};
        ++stats_.formsShown;
        answerDelay = profile_.userAnswerDelaySeconds;
    }
    engine_.QueueApplicationFocus(false);
    // A negative delay, or a clock that isn't simulated, leaves the form open until AnswerForm is
    // called.
    if (engine_.realtimeClock().simulated() && answerDelay >= 0.0) {
        // The simulated user taps after a while; its choice is taken on the main thread, where the
        // preference store lives.
        Schedule(answerDelay, [this, serial] {
            // The serial ties the timer to its form. If a person answers form 1 and form 2 opens
            // before the timer fires, Answer(1, ...) finds serial 2 and does nothing. The choice
            // is read only now, so a later SetProfile still counts.
            engine_.platformQueue().Post(relay_.Guard([this, serial] {
                bool accept = profile().userAccepts;
                Answer(serial, accept, true);
            }));
        });
    }
}

// Off the main thread, true means only that a form was showing and the answer was posted; Answer
// checks again when it runs.
bool UserMessagingPlatform::AnswerForm(bool accept) {
    if (std::this_thread::get_id() != mainThread_) {
        {
            std::lock_guard lock(mutex_);
            if (!form_) return false;
        }
        engine_.platformQueue().Post(relay_.Guard([this, accept] { Answer(0, accept, false); }));
        return true;
    }
    return Answer(0, accept, false);
}

// Returns false if there is no form, it has another serial, or shutdown has begun. Taking the
// callback and clearing form_ under one lock makes a second answer fail, so a form is dismissed
// once. Rejecting also gives Obtained, which means "answered", so CanRequestAds turns true either
// way.
bool UserMessagingPlatform::Answer(unsigned serial, bool accept, bool simulatedUser) {
    FormCallback callback;
    bool eea = false;
    FormKind kind{};
    {
        std::lock_guard lock(mutex_);
        if (shutDown_ || !form_ || (serial != 0 && form_->serial != serial)) return false;
        callback = std::move(form_->callback);
        kind = form_->kind;
        form_.reset();
        status_ = ConsentStatus::Obtained;
        eea = inEea_;
    }
    auto& prefs = engine_.prefs();
    // The keys are written before the callback is queued, so a callback that reads them finds this
    // answer.
    prefs.SetString(kPurposeConsentsKey, accept ? "1111111111" : "0000000000", PrefNamespace::Shared);
    prefs.SetInt(kGdprAppliesKey, eea ? 1 : 0, PrefNamespace::Shared);
    prefs.SetInt(kConsentStatusKey, static_cast<int>(ConsentStatus::Obtained), PrefNamespace::Shared);
    engine::Log::Info("UMP: {} form {} by the {}", kind == FormKind::Consent ? "consent" : "privacy options",
                      accept ? "accepted" : "rejected", simulatedUser ? "simulated user" : "person");
    // Gives back the focus that ShowForm took.
    engine_.QueueApplicationFocus(true);
    if (callback)
        Schedule(0.0, [this, callback = std::move(callback)] {
            relay_.Deliver([callback] { callback(std::nullopt); });
        });
    return true;
}

bool UserMessagingPlatform::PressPanelButton(int index) {
    if (index != 0 && index != 1) return false;
    return AnswerForm(index == 0);
}

std::optional<FormKind> UserMessagingPlatform::formShowing() const {
    std::lock_guard lock(mutex_);
    if (!form_) return std::nullopt;
    return form_->kind;
}

// Work already queued keeps its old delay, but reads the new profile's errors, region or user
// choice when it runs.
void UserMessagingPlatform::SetProfile(sdk::ConsentProfile profile) {
    sdk::Sanitize(profile);
    std::lock_guard lock(mutex_);
    profile_ = std::move(profile);
}

sdk::ConsentProfile UserMessagingPlatform::profile() const {
    std::lock_guard lock(mutex_);
    return profile_;
}

ConsentStats UserMessagingPlatform::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

std::optional<sdk::PanelOverlay> UserMessagingPlatform::CurrentPanel() const {
    std::lock_guard lock(mutex_);
    if (!form_) return std::nullopt;
    sdk::PanelOverlay panel;
    if (form_->kind == FormKind::Consent) {
        panel.title = "This app asks for your consent";
        panel.lines = {"Partners may store and read information on your device to show personalised ads",
                       "and measure them. You can change your choice at any time in the privacy options."};
    } else {
        panel.title = "Privacy options";
        panel.lines = {"Change whether partners may use your data for personalised ads."};
    }
    // The order must match PressPanelButton, where index 0 accepts and 1 rejects.
    panel.buttons = {"Accept", "Reject"};
    return panel;
}

}  // namespace gma::ump
