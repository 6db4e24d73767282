// The consent step that does not answer in time: the 30-second fallback starts the networks, an ad's
// loss of focus never stops the game's time for good, a form that comes late holds time while it shows
// and gives it back, and until an answer is stored the requests go out non-personalized where consent
// is required or the service has not answered.
#include "monetization/AdsPackageFixture.h"
#include "sdk/firebase/Simulation.h"

namespace adstest {
namespace {

namespace fa = firebase::analytics;
using coinlume::AdmobConsentController;

class ConsentFallbackTest : public AdsPackageTest {
protected:
    void SetConsent(const std::function<void(sdk::ConsentProfile&)>& change) {
        sdk::ConsentProfile p = FastProfile().consent;
        change(p);
        ump().SetProfile(p);
    }
    // Runs until the fallback has started both networks and their first ads have loaded.
    void StartThroughTheFallback() {
        manager->Initialize();
        ASSERT_TRUE(RunUntil([&] { return log.Contains("[Consent] Consent Skipped"); }, 40.0));
        ASSERT_TRUE(RunUntil([&] { return admob->isInitialized && max->isInitialized; }, 10.0));
        RunRealSeconds(6.0);
    }
    std::string LastNpa(Format f) {
        auto request = gmaSdk().stats().lastRequests[Index(f)];
        return request ? request->Extras.at("npa") : "";
    }
    std::optional<fa::ConsentStatus> FirebaseAdPersonalization() {
        auto consent = firebase::Simulation::Of(e).analytics().consent();
        auto it = consent.find(fa::ConsentType::AdPersonalization);
        if (it == consent.end()) return std::nullopt;
        return it->second;
    }
};

TEST_F(ConsentFallbackTest, AConsentFormThatNeverLoadsDoesNotStopTimeAtTheFirstAd) {
    SetConsent([](sdk::ConsentProfile& p) {
        p.inEea = true;
        p.formLoadLatencySeconds = 100000.0;
    });
    StartThroughTheFallback();
    EXPECT_FALSE(consent->consentFlag());
    for (int ad = 0; ad < 2; ++ad) {
        manager->ShowAdmobInterstitial();
        e.Tick();
        ASSERT_TRUE(manager->IsFullScreenShowing());
        ASSERT_TRUE(RunUntil([&] { return !manager->IsFullScreenShowing(); }, 7.0));
        RunRealSeconds(manager->NextInterstitialDelay + 1.0);
        EXPECT_EQ(e.timeScale(), 1.f) << "after ad " << ad;
    }
    EXPECT_FALSE(log.Contains("TimeScale : 0"));
}

TEST_F(ConsentFallbackTest, AFormThatComesAfterTheFallbackHoldsTimeWhileItShowsAndPassesItsAnswerOn) {
    SetConsent([](sdk::ConsentProfile& p) {
        p.inEea = true;
        p.formLoadLatencySeconds = 45.0;  // after the fallback
        p.userAnswerDelaySeconds = 2.0;
        p.userAccepts = true;
    });
    StartThroughTheFallback();
    // No answer yet in the EEA: nothing personalized.
    EXPECT_EQ(LastNpa(Format::Interstitial), "1");
    EXPECT_FALSE(maxSdk().HasUserConsent());
    EXPECT_TRUE(maxSdk().IsDoNotSell());
    EXPECT_EQ(FirebaseAdPersonalization(), fa::ConsentStatus::Denied);
    EXPECT_TRUE(log.Contains("[Admob] Ad requests are non-personalized (npa=1)"));

    ASSERT_TRUE(RunUntil([&] { return ump().formShowing().has_value(); }, 20.0));
    ASSERT_TRUE(RunUntil([&] { return e.timeScale() == 0.f; }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("[Consent] ") && !ump().formShowing(); }, 5.0));
    ASSERT_TRUE(RunUntil([&] { return e.timeScale() == 1.f; }, 1.0));
    EXPECT_TRUE(AdmobConsentController::isPersonalized());
    EXPECT_TRUE(maxSdk().HasUserConsent());
    EXPECT_EQ(FirebaseAdPersonalization(), fa::ConsentStatus::Granted);
    admob->RequestRewardedAd();
    EXPECT_EQ(LastNpa(Format::Rewarded), "0");
    EXPECT_TRUE(log.Contains("[Admob] Ad requests are personalized (npa=0)"));
    EXPECT_EQ(maxSdk().stats().initializeCalls, 1);  // the late answer starts nothing again
}

struct Unanswered {
    const char* name;
    bool inEea;
    bool updateHangs;  // else the form never loads
    bool personalized;
};
void PrintTo(const Unanswered& c, std::ostream* os) {
    *os << c.name;
}

class UnansweredConsentTest : public ConsentFallbackTest, public ::testing::WithParamInterface<Unanswered> {};

// Nothing stored: where consent is required, or the service has not answered, no personalized ads;
// outside the EEA once the service has answered, the stored default (personalized) stands.
TEST_P(UnansweredConsentTest, TheNetworksStartNonPersonalizedUntilAnAnswerIsStored) {
    const Unanswered& c = GetParam();
    SetConsent([&](sdk::ConsentProfile& p) {
        p.inEea = c.inEea;
        p.updateNeverCompletes = c.updateHangs;
        p.formLoadLatencySeconds = 100000.0;
    });
    StartThroughTheFallback();
    EXPECT_EQ(LastNpa(Format::Interstitial), c.personalized ? "0" : "1") << c.name;
    EXPECT_EQ(maxSdk().HasUserConsent(), c.personalized);
    EXPECT_EQ(maxSdk().IsDoNotSell(), !c.personalized);
    EXPECT_TRUE(log.Contains(c.personalized ? "HasUserConsent : True" : "HasUserConsent : False"));
    EXPECT_EQ(FirebaseAdPersonalization(),
              c.personalized ? fa::ConsentStatus::Granted : fa::ConsentStatus::Denied);
}

INSTANTIATE_TEST_SUITE_P(Consent, UnansweredConsentTest,
                         ::testing::Values(Unanswered{"EeaUpdateHangs", true, true, false},
                                           Unanswered{"EeaFormNeverLoads", true, false, false},
                                           Unanswered{"OutsideUpdateHangs", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFallbackTest, OutsideTheEeaAnAnsweredUpdateKeepsPersonalizedAds) {
    StartPackage();
    EXPECT_EQ(LastNpa(Format::Interstitial), "0");
    EXPECT_TRUE(maxSdk().HasUserConsent());
    EXPECT_EQ(FirebaseAdPersonalization(), fa::ConsentStatus::Granted);
}

}  // namespace
}  // namespace adstest
