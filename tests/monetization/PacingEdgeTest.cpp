// The interstitial gap at its edge, in game time: one frame before NextInterstitialDelay has passed
// and at exactly that moment the gate is closed; the first frame after it, it is open. Frames of a
// quarter second keep every moment exact.
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

engine::EngineOptions QuarterSecondFrames() {
    engine::EngineOptions o;
    o.frameDt = 0.25;
    return o;
}

class PacingEdgeTest : public AdsPackageTest {
protected:
    PacingEdgeTest() : AdsPackageTest(QuarterSecondFrames()) {}
    int InterstitialShows() {
        return maxSdk().stats().shows[Index(Format::Interstitial)] +
               gmaSdk().stats().shows[Index(Format::Interstitial)];
    }
};

TEST_F(PacingEdgeTest, TheNextInterstitialWaitsExactlyTheDelayOfGameTime) {
    sdk::AdsProfile p = FastProfile();
    p.gma.showDurationSeconds = p.max.showDurationSeconds = 1.0;  // the ad is gone well before the gap
    host->gma().SetProfile(p.gma);
    host->max().SetProfile(p.max);
    manager->NextInterstitialDelay = 3;
    for (const char* entry : {"plain", "placement"}) {
        StartPackage();
        auto show = [&] {
            if (std::string(entry) == "plain")
                manager->ShowAdmobInterstitial();
            else
                manager->ShowAdmobInterstitial("edge", false);
        };
        show();
        ASSERT_EQ(InterstitialShows() % 2, 1) << entry;
        const float shownAt = static_cast<float>(e.time());
        EXPECT_EQ(manager->InterstitialTimer, shownAt + 3.f);
        int shows = InterstitialShows();
        auto runTo = [&](float gameTime) {
            while (static_cast<float>(e.time()) < gameTime) e.Tick();
            ASSERT_EQ(static_cast<float>(e.time()), gameTime);
        };
        runTo(shownAt + 2.75f);  // just before
        ASSERT_FALSE(manager->IsFullScreenShowing());
        show();
        EXPECT_EQ(InterstitialShows(), shows) << entry << ": a quarter second before the gap ends";
        runTo(shownAt + 3.f);  // at
        show();
        EXPECT_EQ(InterstitialShows(), shows) << entry << ": at the gap's end";
        EXPECT_FALSE(manager->HasInterstitial());
        runTo(shownAt + 3.25f);  // just after
        EXPECT_TRUE(manager->HasInterstitial());
        show();
        EXPECT_EQ(InterstitialShows(), shows + 1) << entry << ": a quarter second after";
        RunRealSeconds(3.0);  // the next ads load before the second entry's round
    }
}

}  // namespace
}  // namespace adstest
