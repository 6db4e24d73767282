// The consent flow on the consent SDK stand-in: the completion chain, the stored flags, the focus
// rule around the consent form, the privacy options and what the ad requests carry.
#include "monetization/AdsPackageFixture.h"
#include "services/ConsentSettings.h"

namespace adstest {
namespace {

using coinlume::AdmobConsentController;
using engine::PrefNamespace;

class ConsentTest : public AdsPackageTest {
protected:
    // Each call starts again from the fast profile, so changes from an earlier call are lost and a
    // test must repeat the ones it still needs, such as inEea.
    void SetConsentProfile(const std::function<void(sdk::ConsentProfile&)>& change) {
        sdk::ConsentProfile p = FastProfile().consent;
        change(p);
        ump().SetProfile(p);
    }
    // Starts the flow; the callback notes what the game saw when it ran.
    void Gather() {
        consent->GatherConsent(false, false, [this](const std::string& message) {
            messages.push_back(message);
            // Sampled inside the callback because the controller restores the time scale and
            // stores the completed flag only after it returns.
            scaleAtCallback = e.timeScale();
            storedAtCallback = consent->hasUserConsent();
        });
    }
    // Compares whole lines, so counting "[AppCycle] TimeScale : 0" does not also pick up
    // "[AppCycle] TimeScale : 0.3".
    size_t CountLine(const std::string& line) const {
        auto texts = log.Texts();
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), line));
    }

    // Empty until the callback has run, which is what the tests wait for. Comparing the whole
    // vector also catches a second call.
    std::vector<std::string> messages;
    // Both start at values the tests do not expect (-1 and true), so a check on them fails if the
    // callback never ran.
    float scaleAtCallback = -1.f;
    bool storedAtCallback = true;
};

struct PurposeCase {
    const char* purposes;  // nullptr: the key is absent
    bool personalized;
};
// GoogleTest finds this by argument lookup and uses it to name the case in a failure. Streaming a
// null char pointer is undefined, hence the text for the absent key.
void PrintTo(const PurposeCase& c, std::ostream* os) {
    *os << (c.purposes ? c.purposes : "(absent)");
}

class PurposeConsentTest : public ConsentTest, public ::testing::WithParamInterface<PurposeCase> {};

TEST_P(PurposeConsentTest, PersonalizedNeedsTenCharactersAndTheSevenTestedPurposes) {
    // The purposes key is read from the shared preferences, while the result goes to the default
    // namespace.
    if (GetParam().purposes)
        e.prefs().SetString("IABTCF_PurposeConsents", GetParam().purposes, PrefNamespace::Shared);
    consent->CheckPurposeConsent();
    EXPECT_EQ(AdmobConsentController::isPersonalized(), GetParam().personalized);
    // The fallback of -1 tells a flag that was never written from a stored 0.
    EXPECT_EQ(e.prefs().GetInt("UMP_isPersonalized", -1), GetParam().personalized ? 1 : 0);
}

// Character n, counted from 1, stands for purpose n. In "1111001011" the zeros sit at 5, 6 and 8,
// which leaves 1 to 4, 7, 9 and 10 granted: the seven that count.
INSTANTIATE_TEST_SUITE_P(
    Strings, PurposeConsentTest,
    ::testing::Values(PurposeCase{"111111111", false},  // nine characters, every one granted
                      PurposeCase{"1111001011", true},  // purposes 5, 6 and 8 are not tested
                      PurposeCase{"1111111111", true},
                      PurposeCase{"11111111111", true},  // longer strings are fine
                      PurposeCase{"0111111111", false},  // purpose 1
                      PurposeCase{"1111110111", false},  // purpose 7
                      PurposeCase{"1111111110", false},  // purpose 10
                      PurposeCase{"", false}, PurposeCase{nullptr, false}));

TEST_F(ConsentTest, GdprAppliesOnlyWhenItIsOne) {
    for (auto [value, eea] :
         {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}, std::pair{-1, false}}) {
        e.prefs().SetInt("IABTCF_gdprApplies", value, PrefNamespace::Shared);
        consent->CheckPurposeConsent();
        EXPECT_EQ(AdmobConsentController::isEurArea(), eea) << value;
    }
    // The loop left -1 behind, so the key is deleted to test absence. The log line shows that a
    // missing key reads as 0 and missing purposes as an empty string.
    e.prefs().DeleteKey("IABTCF_gdprApplies", PrefNamespace::Shared);
    consent->CheckPurposeConsent();
    EXPECT_FALSE(AdmobConsentController::isEurArea());
    EXPECT_TRUE(log.Contains("[Consent] PurposeConsents = , gdprApplies = 0"));
}

TEST_F(ConsentTest, FirstRunDefaults) {
    EXPECT_FALSE(consent->hasUserConsent());
    EXPECT_FALSE(AdmobConsentController::isEurArea());
    // Nothing stored, and the consent service has not answered yet: nobody agreed to personalized ads.
    EXPECT_FALSE(AdmobConsentController::isPersonalized());
    Gather();  // outside the EEA the service answers that no consent is required
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 2.0));
    EXPECT_TRUE(AdmobConsentController::isPersonalized());
    EXPECT_FALSE(e.prefs().HasKey("UMP_isPersonalized"));
}

TEST_F(ConsentTest, AnUpdateErrorStillStoresThatTheFlowCompleted) {
    SetConsentProfile([](sdk::ConsentProfile& p) { p.updateErrorMessage = "network down"; });
    // With nothing stored the flag reads as personalized, so a 0 is needed to tell a kept value
    // from the default.
    e.prefs().SetInt("UMP_isPersonalized", 0);
    Gather();
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 2.0));
    EXPECT_EQ(messages, std::vector<std::string>{"Consent UpdateError : network down"});
    EXPECT_FALSE(storedAtCallback);  // stored after the caller's action
    EXPECT_EQ(e.prefs().GetInt("UMP_initializeAds", 0), 1);
    EXPECT_FALSE(AdmobConsentController::isPersonalized());  // the flags keep their stored values
}

TEST_F(ConsentTest, CanRequestAdsLeavesTheStoredFlagsAlone) {
    // Both values are the opposite of the first-run defaults, so a reset would show up as well as
    // a recalculation.
    e.prefs().SetInt("UMP_isPersonalized", 0);
    e.prefs().SetInt("UMP_isEurArea", 1);
    Gather();
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 2.0));
    EXPECT_EQ(messages, std::vector<std::string>{"Consent CanRequestAds"});
    // CheckPurposeConsent logs its inputs under this word, so its absence shows that the flags
    // were not worked out again.
    EXPECT_FALSE(log.Contains("PurposeConsents"));
    EXPECT_FALSE(AdmobConsentController::isPersonalized());
    EXPECT_TRUE(AdmobConsentController::isEurArea());
}

TEST_F(ConsentTest, TheFormStopsTimeOnceAndTimeComesBackAfterTheCallersAction) {
    SetConsentProfile([](sdk::ConsentProfile& p) {
        p.inEea = true;
        p.userAccepts = false;
        // The delay keeps the form open long enough for the first wait below to see time stopped.
        p.userAnswerDelaySeconds = 2.0;
    });
    // A scale other than 1 shows that the earlier value is put back, not simply reset to normal
    // speed.
    e.SetTimeScale(0.3f);  // a slow-motion stretch is going on
    Gather();
    ASSERT_TRUE(RunUntil([&] { return e.timeScale() == 0.f; }, 2.0));
    EXPECT_TRUE(ump().formShowing().has_value());
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 5.0));
    EXPECT_EQ(messages, std::vector<std::string>{"Consent Obtained Successfully"});
    EXPECT_EQ(scaleAtCallback, 0.f);
    EXPECT_FALSE(storedAtCallback);
    EXPECT_FLOAT_EQ(e.timeScale(), 0.3f);
    EXPECT_TRUE(consent->hasUserConsent());
    // One line for the stop and one for the return: a second stop while the form is up could save
    // 0 as the scale to restore.
    EXPECT_EQ(CountLine("[AppCycle] TimeScale : 0"), 1u);
    EXPECT_EQ(CountLine("[AppCycle] TimeScale : 0.3"), 1u);
    // The user rejected: the TCF strings say no, in the EEA.
    EXPECT_FALSE(AdmobConsentController::isPersonalized());
    EXPECT_TRUE(AdmobConsentController::isEurArea());
    EXPECT_EQ(coinlume::AdNetworkAdmob::CreateAdRequest().Extras.at("npa"), "1");

    e.QueueApplicationFocus(false);  // a later loss of focus is not the form's
    e.RunFrames(3);
    EXPECT_FLOAT_EQ(e.timeScale(), 0.3f);
}

TEST_F(ConsentTest, AFormThatFailsToLoadLeavesLaterFocusLossesAlone) {
    SetConsentProfile([](sdk::ConsentProfile& p) {
        p.inEea = true;
        p.formErrorMessage = "no form";
    });
    Gather();
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 3.0));
    EXPECT_EQ(messages, std::vector<std::string>{"Consent ShowError : no form"});
    // A flag left set here would make the next loss of focus count as the form's and stop time.
    EXPECT_FALSE(consent->consentFlag());
    e.QueueApplicationFocus(false);  // an interstitial, say
    e.RunFrames(3);
    EXPECT_EQ(e.timeScale(), 1.f);
}

TEST_F(ConsentTest, NpaFollowsTheStoredPersonalization) {
    Gather();  // no consent required here
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 2.0));
    EXPECT_EQ(coinlume::AdNetworkAdmob::CreateAdRequest().Extras.at("npa"), "0");  // nothing stored
    e.prefs().SetInt("UMP_isPersonalized", 0);
    EXPECT_EQ(coinlume::AdNetworkAdmob::CreateAdRequest().Extras.at("npa"), "1");
    e.prefs().SetInt("UMP_isPersonalized", 1);
    EXPECT_EQ(coinlume::AdNetworkAdmob::CreateAdRequest().Extras.at("npa"), "0");

    // Through the flow and a real request.
    SetConsentProfile([](sdk::ConsentProfile& p) {
        p.inEea = true;
        p.userAccepts = false;
    });
    StartPackage();
    auto request = gmaSdk().stats().lastRequests[Index(Format::Interstitial)];
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->Extras.at("npa"), "1");
    EXPECT_TRUE(maxSdk().IsDoNotSell());
    EXPECT_FALSE(maxSdk().HasUserConsent());
}

TEST_F(ConsentTest, ThePrivacyOptionsPassANewChoiceOnAndIgnoreTapsWhileLoading) {
    SetConsentProfile([](sdk::ConsentProfile& p) {
        p.inEea = true;
        p.userAccepts = false;
    });
    StartPackage();
    ASSERT_TRUE(coinlume::AdmobConsentController::PrivacyOptionsRequired());
    engine::GameObject& button = e.CreateObject("SettingsBtn");
    // Starts hidden, so finding it active after the tick proves that the settings component
    // switched it on.
    button.SetActive(false);
    auto& settings = e.CreateObject("ConsentSettings").AddComponent<coinlume::ConsentSettings>();
    settings.SettingsBtn = &button;
    e.Tick();
    EXPECT_TRUE(button.activeSelf());

    // The answer changes only after the first form was rejected, so the flags can flip only
    // through the privacy options.
    SetConsentProfile([](sdk::ConsentProfile& p) {
        p.inEea = true;
        p.userAccepts = true;
    });
    settings.OpenSettings();
    settings.OpenSettings();  // ignored while the form loads
    // One toast for two taps: the second call returned before it announced or loaded anything.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Loading Consent!"});
    ASSERT_TRUE(RunUntil([&] { return !settings.isLoading; }, 5.0));
    EXPECT_EQ(ump().stats().formsShown, 2);  // the consent form, then one privacy-options form
    EXPECT_TRUE(AdmobConsentController::isPersonalized());
    EXPECT_FALSE(maxSdk().IsDoNotSell());
    EXPECT_TRUE(maxSdk().HasUserConsent());
}

TEST_F(ConsentTest, APrivacyOptionsErrorIsLoggedAndChangesNothing) {
    StartPackage();  // outside the EEA: privacy options are not required
    // Stored after the start-up flow so that the flow cannot overwrite it. As the default is
    // personalized, a 0 that survives shows that the failed form wrote nothing.
    e.prefs().SetInt("UMP_isPersonalized", 0);
    auto& settings = e.CreateObject("ConsentSettings").AddComponent<coinlume::ConsentSettings>();
    settings.OpenSettings();
    ASSERT_TRUE(RunUntil([&] { return !settings.isLoading; }, 2.0));
    EXPECT_TRUE(log.Contains("[Consent] Failed to show privacy options with error : "));
    EXPECT_FALSE(AdmobConsentController::isPersonalized());
}

}  // namespace
}  // namespace adstest
