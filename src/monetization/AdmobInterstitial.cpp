/*
 * Runs a load, show, reload cycle around one held ad: Start requests it, ShowInterstitial spends
 * it, and its close or failed show requests the next. SDK callbacks change the component only
 * through PostTo. A failed load is logged and not repeated by itself; the next ShowInterstitial
 * call asks again.
 */
#include "monetization/AdmobInterstitial.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "monetization/AdSdkHost.h"
#include "services/AttributionBridge.h"

namespace coinlume {
namespace {

// The handle is resolved when the step runs, not when it is posted, so a component destroyed in
// between turns the step into a no-op.
template <class Step>
void PostTo(engine::Engine& e, const engine::Handle<AdmobInterstitial>& self, Step step) {
    e.platformQueue().Post([self, step = std::move(step)]() mutable {
        if (AdmobInterstitial* slot = self.get()) step(*slot);
    });
}

}  // namespace

void AdmobInterstitial::Start() {
    RequestInterstitial();
}

void AdmobInterstitial::RequestInterstitial() {
    std::string unit = TestAds ? std::string(kTestUnit) : interstitialId;
    if (interstitial) {
        bool_interstitialId = false;
        interstitial->Destroy();
        interstitial.reset();
    }
    engine::Engine& e = engine();
    engine::Handle<AdmobInterstitial> self(this);
    gma::InterstitialAd::Load(
        AdSdkHost::Of(e).gma(), unit, gma::AdRequest{},
        [&e, self](const std::shared_ptr<gma::InterstitialAd>& ad, std::optional<gma::LoadAdError> error) {
            if (error || !ad) {
                engine::Log::Error("Failed To Load: interstitial {}",
                                   error ? error->GetMessage() : std::string("no ad"));
                return;
            }
            // The captured pointer keeps the ad alive until the queue is drained.
            PostTo(e, self, [ad](AdmobInterstitial& slot) { slot.OnLoaded(ad); });
        });
}

void AdmobInterstitial::OnLoaded(const std::shared_ptr<gma::InterstitialAd>& ad) {
    // Loads can overlap: two ShowInterstitial calls before the first answer start two, and the ad
    // that arrives second replaces and destroys the first.
    if (interstitial && interstitial != ad) interstitial->Destroy();
    bool_interstitialId = true;
    interstitial = ad;
    engine::Engine& e = engine();
    engine::Handle<AdmobInterstitial> self(this);
    // Reloading destroys this ad, so posting it keeps that out of the ad's own event.
    ad->OnAdFullScreenContentClosed +=
        [&e, self] { PostTo(e, self, [](AdmobInterstitial& slot) { slot.RequestInterstitial(); }); };
    ad->OnAdFullScreenContentFailed += [&e, self](const gma::AdError&) {
        PostTo(e, self, [](AdmobInterstitial& slot) { slot.RequestInterstitial(); });
    };
    ad->OnAdPaid += [](const gma::AdValue& value) {
        engine::Log::Info(
            engine::format::Positional("Interstitial ad paid {0} {1}.", value.Value, value.CurrencyCode));
        AttributionBridge::trackAdImpressionAdmob(AdmobPaidValue{value.Value, value.CurrencyCode}, "INTER");
    };
}

void AdmobInterstitial::ShowInterstitial() {
    // This call then shows nothing; only a later one can use the requested ad.
    if (!interstitial || !interstitial->CanShowAd()) {
        RequestInterstitial();
        return;
    }
    // The pointer stays set during the show; the reload after closing releases it.
    bool_interstitialId = false;
    interstitial->Show();
}

void AdmobInterstitial::OnDestroy() {
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
}

}  // namespace coinlume
