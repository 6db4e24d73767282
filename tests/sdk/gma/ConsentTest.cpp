/*
 * Plays the consent flow of gma::ump::UserMessagingPlatform with a simulated user. A
 * ConsentProfile sets the region, latencies, errors and answer; an update decides whether consent
 * is required, a form may then show and take the focus, and the answer is written to the shared
 * preferences before the dismissal is raised. Callbacks need engine frames to arrive, so the tests
 * run frames and then look at the log, the stored keys and the focus changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/gma/SharedPreferences.h"
#include "sdk/gma/UserMessagingPlatform.h"

namespace {

using engine::PrefNamespace;
using gma::ump::ConsentStatus;
using gma::ump::FormError;
using gma::ump::FormKind;
using gma::ump::PrivacyOptionsRequirementStatus;
using sdktest::EventLog;
using sdktest::RunUntil;

// A required form takes 0.5 s to load and is answered answerDelay seconds after it shows; a
// negative answerDelay means that the simulated user does not answer.
sdk::ConsentProfile Profile(bool inEea, bool accepts = true, double answerDelay = 2.0) {
    sdk::ConsentProfile p;
    p.inEea = inEea;
    p.userAccepts = accepts;
    p.userAnswerDelaySeconds = answerDelay;
    p.updateLatencySeconds = 0.3;
    p.formLoadLatencySeconds = 0.5;
    return p;
}

class ConsentTest : public ::testing::Test {
protected:
    void Make(sdk::ConsentProfile profile) {
        // Also used to start a second run: the new object replaces the old one but works on the
        // same engine's preferences.
        ump = std::make_unique<gma::ump::UserMessagingPlatform>(e, profile);
    }
    // purposesAtDismissal is declared after ump and would be destroyed before it, so the SDK whose
    // callback writes to it is dropped here first.
    void TearDown() override { ump.reset(); }

    // Runs an update and waits for its answer.
    std::optional<FormError> Update(gma::ump::ConsentRequestParameters params = {}) {
        // The outer optional says whether an answer came, the inner one carries its error.
        // Assigning an empty error still fills the outer one, so success ends the wait too. The
        // callback shares ownership, which keeps the target alive if it is called after this
        // method has returned.
        auto answer = std::make_shared<std::optional<std::optional<FormError>>>();
        ump->Update(params, [answer](std::optional<FormError> error) { *answer = error; });
        EXPECT_TRUE(RunUntil(e, [&] { return answer->has_value(); }));
        return answer->value_or(std::nullopt);
    }
    // Asks for the form; the dismissal is logged as "dismissed" or "error:<message>".
    void ShowIfRequired() {
        ump->LoadAndShowConsentFormIfRequired([this](std::optional<FormError> error) {
            // The keys are in the shared preferences before the dismissal is raised.
            purposesAtDismissal =
                e.prefs().GetString(gma::ump::kPurposeConsentsKey, "", PrefNamespace::Shared);
            log.Add(error ? "error:" + error->Message : "dismissed");
        });
    }
    // As the package reads them.
    std::string Purposes() {
        return gma::SharedPreferences(e).GetString(gma::ump::kPurposeConsentsKey, "<none>");
    }
    int GdprApplies() { return gma::SharedPreferences(e).GetInt(gma::ump::kGdprAppliesKey, -1); }

    engine::Engine e;
    EventLog log{e};
    std::unique_ptr<gma::ump::UserMessagingPlatform> ump;
    std::string purposesAtDismissal;
};

TEST_F(ConsentTest, InTheEeaTheFormTakesTheFocusAndWritesTheTcfKeysForTheChoice) {
    for (bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "accept" : "reject");
        log.Clear();
        // The second pass has to start like a first run: consent left over from the accepting pass
        // would let ads be requested before the form.
        e.prefs().DeleteAll(PrefNamespace::Shared);
        auto& focus = sdktest::AddFocusRecorder(e);
        Make(Profile(true, accepts));
        EXPECT_FALSE(Update());
        EXPECT_FALSE(ump->CanRequestAds());
        EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Required);
        EXPECT_EQ(ump->GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);

        ShowIfRequired();
        ASSERT_TRUE(RunUntil(e, [&] { return ump->formShowing().has_value(); }));
        EXPECT_EQ(*ump->formShowing(), FormKind::Consent);
        auto panel = ump->CurrentPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->buttons, (std::vector<std::string>{"Accept", "Reject"}));
        e.Tick();
        EXPECT_EQ(focus.changes, (std::vector<std::string>{"blur"}));
        EXPECT_EQ(Purposes(), "<none>");

        // The simulated user answers two seconds after the form showed.
        ASSERT_TRUE(RunUntil(
            e, [&] { return log.Count("dismissed") == 1; }, sdktest::FramesFor(e, 2.2)));
        std::string expected = accepts ? "1111111111" : "0000000000";
        EXPECT_EQ(Purposes(), expected);
        EXPECT_EQ(purposesAtDismissal, expected);
        EXPECT_EQ(GdprApplies(), 1);
        e.Tick();  // the focus comes back with the next frame's platform events
        EXPECT_EQ(focus.changes, (std::vector<std::string>{"blur", "focus"}));
        EXPECT_FALSE(ump->formShowing());
        // True after a rejection as well: what counts is that the form was answered, and the
        // choice itself is in the keys.
        EXPECT_TRUE(ump->CanRequestAds());
        EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Obtained);
        e.Destroy(focus.gameObject());
    }
}

TEST_F(ConsentTest, OutsideTheEeaAdsCanBeRequestedAtOnceAndNoFormShows) {
    auto& focus = sdktest::AddFocusRecorder(e);
    Make(Profile(false));
    bool canRequestInCallback = false;
    ump->Update({}, [&](std::optional<FormError> error) {
        EXPECT_FALSE(error);
        canRequestInCallback = ump->CanRequestAds();
        log.Add("updated");
    });
    ASSERT_TRUE(RunUntil(e, [&] { return log.Count("updated") == 1; }));
    EXPECT_TRUE(canRequestInCallback);
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_EQ(ump->GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::NotRequired);

    ShowIfRequired();
    e.Tick();
    EXPECT_EQ(log.Count("dismissed"), 1);
    // 5 s is longer than the 0.5 s of loading plus the 2 s until an answer, so a form would have
    // had time to show.
    e.RunFrames(sdktest::FramesFor(e, 5.0));
    EXPECT_EQ(ump->stats().formsShown, 0);
    EXPECT_TRUE(focus.changes.empty());
    EXPECT_EQ(Purposes(), "<none>");

    ump->ShowPrivacyOptionsForm(
        [this](std::optional<FormError> error) { log.Add(error ? "po-error" : "po-ok"); });
    e.Tick();
    EXPECT_EQ(log.Count("po-error"), 1);
}

TEST_F(ConsentTest, APersonAnswersWhenTheSimulatedUserDoesNot) {
    Make(Profile(true, true, -1.0));
    Update();
    ShowIfRequired();
    e.RunFrames(sdktest::FramesFor(e, 30.0));
    ASSERT_TRUE(ump->formShowing());
    EXPECT_EQ(log.Count("dismissed"), 0);
    // Buttons are numbered from 0 in the order Accept, Reject, so 2 is out of range and leaves the
    // form open.
    EXPECT_FALSE(ump->PressPanelButton(2));
    EXPECT_TRUE(ump->PressPanelButton(1));  // "Reject"
    EXPECT_FALSE(ump->AnswerForm(true));    // the form has gone
    e.Tick();
    EXPECT_EQ(log.Count("dismissed"), 1);
    EXPECT_EQ(Purposes(), "0000000000");
}

TEST_F(ConsentTest, DebugGeographyAppliesOnlyToAListedTestDevice) {
    Make(Profile(false));
    gma::ump::ConsentRequestParameters params;
    params.DebugSettings =
        gma::ump::ConsentDebugSettings{gma::ump::DebugGeography::EEA, {"SOME-OTHER-DEVICE"}};
    {
        engine::LogCapture capture;
        // The geography is ignored for this device, and the log names the hashed ID that would
        // have to be listed.
        Update(params);
        EXPECT_TRUE(capture.Contains(ump->profile().deviceHashedId));
    }
    EXPECT_TRUE(ump->CanRequestAds());
    // With its own ID listed, the same device counts as being in the EEA, and the permission it
    // had after the last update is withdrawn.
    params.DebugSettings->TestDeviceHashedIds.push_back(ump->profile().deviceHashedId);
    Update(params);
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(ump->CanRequestAds());
    EXPECT_TRUE(ump->stats().lastParameters->DebugSettings.has_value());

    // Under-age users are never shown a form.
    params.TagForUnderAgeOfConsent = true;
    Update(params);
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::NotRequired);
}

TEST_F(ConsentTest, PrivacyOptionsFormRewritesTheKeysAndTheConsentOutlivesTheRun) {
    Make(Profile(true, true, 1.0));
    Update();
    ShowIfRequired();
    ASSERT_TRUE(RunUntil(e, [&] { return log.Count("dismissed") == 1; }));
    EXPECT_EQ(Purposes(), "1111111111");

    sdk::ConsentProfile p = ump->profile();
    p.userAccepts = false;
    // The first form was accepted, so the zeros expected below can come only from the second one.
    ump->SetProfile(p);
    ump->ShowPrivacyOptionsForm(
        [this](std::optional<FormError> error) { log.Add(error ? "po-error" : "po-ok"); });
    ASSERT_TRUE(RunUntil(e, [&] { return ump->formShowing().has_value(); }));
    EXPECT_EQ(*ump->formShowing(), FormKind::PrivacyOptions);
    ASSERT_TRUE(RunUntil(e, [&] { return log.Count("po-ok") == 1; }));
    EXPECT_EQ(Purposes(), "0000000000");

    // A later run (a new SDK on the same preferences) may request ads before its update, and the
    // update finds the consent obtained.
    Make(Profile(true));
    EXPECT_TRUE(ump->CanRequestAds());
    Update();
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Obtained);
    ShowIfRequired();
    e.RunFrames(sdktest::FramesFor(e, 5.0));
    EXPECT_EQ(ump->stats().formsShown, 0);

    ump->Reset();
    EXPECT_FALSE(ump->CanRequestAds());
    EXPECT_EQ(Purposes(), "<none>");
}

TEST_F(ConsentTest, FaultsAnswerWithTheirErrors) {
    sdk::ConsentProfile p = Profile(true);
    p.updateErrorMessage = "offline";
    Make(p);
    auto error = Update();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "offline");
    EXPECT_FALSE(ump->CanRequestAds());
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Unknown);

    p.updateErrorMessage.clear();
    p.formErrorMessage = "form broke";
    ump->SetProfile(p);
    EXPECT_FALSE(Update());
    ShowIfRequired();
    // 1 s covers the 0.5 s of loading, after which the error is raised in place of the form.
    e.RunFrames(sdktest::FramesFor(e, 1.0));
    EXPECT_EQ(log.Count("error:form broke"), 1);
    EXPECT_EQ(ump->stats().formsShown, 0);

    p.formErrorMessage.clear();
    p.updateNeverCompletes = true;
    ump->SetProfile(p);
    // Called directly because the Update helper expects an answer and would fail the test here.
    ump->Update({}, [this](std::optional<FormError>) { log.Add("late update"); });
    e.RunFrames(sdktest::FramesFor(e, 60.0));
    EXPECT_EQ(log.Count("late update"), 0);
}

TEST_F(ConsentTest, ASecondFormRequestWhileOneShowsIsAnError) {
    Make(Profile(true, true, 5.0));
    Update();
    ShowIfRequired();
    // After 1 s the first form has loaded (0.5 s) and has about 4.5 s to go before its answer.
    e.RunFrames(sdktest::FramesFor(e, 1.0));
    ShowIfRequired();
    e.Tick();
    EXPECT_EQ(log.Count("error:A form is already being shown."), 1);
    // The refused request leaves the first form alone, and its dismissal is still raised once.
    ASSERT_TRUE(RunUntil(e, [&] { return log.Count("dismissed") == 1; }));
}

}  // namespace
