// The package with all three SDK stand-ins at their highest event rates for a minute: loads answered
// at once, banners refreshing every second, every entry point called every frame, focus and the
// background flapping, so the SDK threads and the main thread meet as often as they can. Run under
// ThreadSanitizer, where any race ends the run.
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

sdk::AdsProfile FastestProfile() {
    sdk::AdsProfile p = FastProfile();
    for (sdk::AdNetworkProfile* n : {&p.gma, &p.max}) {
        n->initLatencySeconds = 0.0;
        n->loadLatencySeconds = 0.0;
        n->refreshIntervalSeconds = 1.0;  // the stand-ins' floor
        n->showDurationSeconds = 0.05;
        for (sdk::FormatProfile& f : n->formats) {
            f.fillRate = 0.7;
            f.displayFailures = 50;
        }
    }
    p.consent.updateLatencySeconds = 0.0;
    return p;
}

class PackageStressThreads : public AdsPackageTest {
protected:
    PackageStressThreads() : AdsPackageTest(Options()) {
        host = &coinlume::AdSdkHost::Configure(e, FastestProfile());
    }
    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.frameDt = 1.0 / 240.0;
        return o;
    }
};

TEST_F(PackageStressThreads, AMinuteAtTheHighestEventRatesRaisesNoRace) {
    manager->Initialize();
    int rewards = 0;
    long long frame = 0;
    while (e.unscaledTime() < 60.0) {
        switch (frame % 8) {
            case 0:
                manager->ShowAdaptiveBanner();
                break;
            case 1:
                manager->ShowRectBanner();
                break;
            case 2:
                manager->ShowAdmobInterstitial();
                break;
            case 3:
                manager->ShowRewardedAD([&] { ++rewards; });
                break;
            case 4:
                manager->ShowAppOpenAd();
                break;
            case 5:
                manager->HideAllBanners();
                break;
            case 6:
                manager->ResumeAllBanners();
                break;
            default:
                manager->LogEvent("stress");
                break;
        }
        if (frame % 3 == 0) e.QueueApplicationFocus(frame % 6 != 0);
        if (frame % 97 == 0) e.QueueApplicationPause(true);
        if (frame % 97 == 1) e.QueueApplicationPause(false);
        for (sdk::OverlaySource* source : host->overlays()) source->CloseFullScreenAd();
        e.Tick();
        ++frame;
    }
    EXPECT_TRUE(admob->isInitialized);
    EXPECT_TRUE(max->isInitialized);
    EXPECT_GT(gmaSdk().stats().shows[Index(Format::Interstitial)] +
                  maxSdk().stats().shows[Index(Format::Interstitial)],
              0);
}

}  // namespace
}  // namespace adstest
