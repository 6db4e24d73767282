/*
 * Asks the SDK for ads, keeps the loaded ad of each format and turns the SDK's events into
 * main-thread steps. A request takes its unit id from the ads manager, fills the format's
 * impression slot and starts the load. A full-screen load's answer is posted back, and that step
 * stores the ad and attaches its handlers; banner views get theirs before loading, with a weak
 * reference that lets the load events of a replaced view be dropped. Initialize comes first: until
 * its answer sets isInitialized, the Has checks return false and no banner or app-open ad is
 * shown.
 */
#include "monetization/AdNetworkAdmob.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdConstants.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/DebugAds.h"
#include "monetization/ThreadDispatcher.h"
#include "services/AdmobConsentController.h"
#include "services/FirebaseAnalytics.h"

namespace coinlume {
namespace {

using Format = AnalyticsManager::AdFormatX;
constexpr float kCollapsibleHandBackSeconds = 3.f;

// The paid report with the slot's impression data as it is now. Any thread.
void ReportPaid(const AdImpressionSlot& slot, const gma::AdValue& value) {
    // The slot is read at the moment of the report, not when the handler was attached, so a format
    // changed in between is the one reported.
    AdmobPaidValue paid{value.Value, value.CurrencyCode};
    FirebaseAnalytics::SendRevenueAdmob(&paid, slot.Get());
}

}  // namespace

std::span<const engine::MethodEntry> AdNetworkAdmob::InvokableMethods() const {
    // Invoke and CancelInvoke name the delayed call by this text, so the text here and in those
    // calls must stay the same.
    static constexpr engine::MethodEntry table[] = {
        engine::Method<&AdNetworkAdmob::HideBannerWithDelay>("HideBannerWithDelay")};
    return table;
}

namespace {
constexpr std::size_t kUnitRoom = 64;
constexpr char kNonPersonalized[] = "npa";
}  // namespace

AdNetworkAdmob::AdNetworkAdmob() {
    interAdUnitId.reserve(kUnitRoom);
    rewardAdUnitId.reserve(kUnitRoom);
    appOpenAdUnitId_.reserve(kUnitRoom);
    // Creates the "npa" entry once, so that later full-screen requests only overwrite its single
    // character.
    fullScreenRequest_ = CreateAdRequest();
}

gma::MobileAds& AdNetworkAdmob::Sdk() {
    return AdSdkHost::Of(engine()).gma();
}

gma::AdRequest AdNetworkAdmob::CreateAdRequest() {
    gma::AdRequest request;
    // Builds a string of one character: "0" while ads may be personalized, "1" otherwise.
    std::string npa(1, AdmobConsentController::isPersonalized() ? '0' : '1');
    request.Extras.emplace(kNonPersonalized, std::move(npa));
    return request;
}

const gma::AdRequest& AdNetworkAdmob::FullScreenRequest() {
    // The consent may have changed since the last request; the one-character value fits in place.
    fullScreenRequest_.Extras[kNonPersonalized].assign(1,
                                                       AdmobConsentController::isPersonalized() ? '0' : '1');
    // Must follow the update above, because it compares the value just written with the last one
    // logged.
    NoteRequestConsent(fullScreenRequest_);
    return fullScreenRequest_;
}

void AdNetworkAdmob::NoteRequestConsent(const gma::AdRequest& request) {
    auto it = request.Extras.find(kNonPersonalized);
    // lastNpa_ starts as 0, which is neither '0' nor '1', so the first request is logged; after
    // that a line appears when the value flips. The empty test protects the index that follows.
    if (it == request.Extras.end() || it->second.empty() || it->second[0] == lastNpa_) return;
    lastNpa_ = it->second[0];
    DebugAds::Log(DebugTag::Admob, lastNpa_ == '1' ? "Ad requests are non-personalized (npa=1)"
                                                   : "Ad requests are personalized (npa=0)");
}

namespace {
const char* FullScreenName(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial:
            return "Interstitial";
        case FullScreenKind::Rewarded:
            return "Rewarded";
        case FullScreenKind::AppOpen:
            return "AppOpen";
    }
    // Reached by a value outside the three kinds above.
    return "FullScreen";
}
}  // namespace

void AdNetworkAdmob::OnFullScreenLoadFailed(FullScreenKind kind, const std::string& message) {
    DebugAds::Log(DebugTag::Admob, fmt::format("{} failed to load: {}", FullScreenName(kind), message));
}

// Returns a view, not a copy, and its callers copy it into a string of their own before loading.
// Test mode is decided before the switch, so with TestAds on the manager's live ids are not looked
// at. Plain and collapsible banners share one live id, while the test lookup is given the exact
// format.
std::string_view AdNetworkAdmob::UnitFor(Format format) const {
    const AdsManager* manager = AdsManager::instance;
    if (!manager) return {};
    if (manager->TestAds) return AdConstants::GetAdmobTestID(format);
    switch (format) {
        case Format::Banner:
        case Format::CollapsibleBanner:
            return manager->BannerID;
        case Format::MRec:
            return manager->MrecID;
        case Format::Interstitial:
            return manager->InterstitialID;
        case Format::Rewarded:
            return manager->RewardedID;
        case Format::AppOpen:
            return manager->AppOpenID;
        default:
            return {};
    }
}

// --- Start ---------------------------------------------------------------------------------

void AdNetworkAdmob::Initialize() {
    if (initializeCalled_) {
        engine::Log::Warning("AdNetworkAdmob: Initialize called again; ignored");
        return;
    }
    // Set before the SDK answers, so a second call is refused even while the first is still under
    // way.
    initializeCalled_ = true;
    DebugAds::Log(DebugTag::Admob, "Initializing...");
    gma::MobileAds& sdk = Sdk();
    gma::RequestConfiguration configuration;
    configuration.tagForUnderAgeOfConsent = gma::TagForUnderAgeOfConsent::False;
    configuration.tagForChildDirectedTreatment = gma::TagForChildDirectedTreatment::False;
    // The request configuration and the event thread are settled before Initialize, so they
    // already hold for the ads requested in its answer.
    sdk.SetRequestConfiguration(configuration);
    sdk.SetiOSAppPauseOnBackground(true);
    // Every event below arrives on the SDK's thread.
    sdk.SetRaiseAdEventsOnMainThread(false);
    sdk.Initialize([self = Self()](const gma::InitializationStatus&) {
        // The answer arrives on the SDK's thread, so the first loads are posted. Their own answers
        // are posted too and run after this step, when isInitialized is already true;
        // AppOpenResponse relies on that when it shows an ad on load.
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAdmob& a) {
            a.RequestRewardedAd();
            a.RequestInterstitial();
            a.RequestAppOpenAd();
            DebugAds::Log(DebugTag::Admob, "Successfully initialized");
            a.isInitialized = true;
        });
    });
    // The stand-in SDK keeps no main-thread forwarder object in the scene, so there is none to remove.
}

// --- Banner --------------------------------------------------------------------------------

void AdNetworkAdmob::ShowBanner() {
    // The wish is recorded even before initialization; a banner is only requested by a call made
    // after it.
    BannerStatus = true;
    if (!isInitialized) return;
    if (bannerView)
        bannerView->Show();
    else
        RequestBanner();
}

void AdNetworkAdmob::HideBanner() {
    BannerStatus = false;
    // The view is kept, so the next ShowBanner shows it again without a new request. If it is
    // still loading, OnBannerLoaded sees the cleared wish and hides it again.
    if (bannerView) bannerView->Hide();
}

void AdNetworkAdmob::DestroyBanner() {
    BannerStatus = false;
    // A collapsible request that can no longer settle must not keep the manager ignoring MAX.
    IsLoadingCollapsible = false;
    // A hand-back left pending would otherwise fire within its 3 seconds and hide whatever banner
    // had taken this one's place.
    CancelInvoke("HideBannerWithDelay");
    if (bannerView) {
        bannerView->Destroy();
        // With the pointer empty, the next ShowBanner requests a new view, and queued events of
        // the old one fail their check.
        bannerView.reset();
    }
}

void AdNetworkAdmob::SetPosition(gma::AdPosition pos) {
    // Moves an existing view only; a new one takes its position from the manager in RequestBanner.
    if (bannerView) bannerView->SetPosition(pos);
}

void AdNetworkAdmob::RequestBanner() {
    AdsManager* manager = AdsManager::instance;
    if (!manager) return;
    IsLoadingCollapsible = manager->UseAdmobCollapsible;
    std::string unit(UnitFor(IsLoadingCollapsible ? Format::CollapsibleBanner : Format::Banner));
    if (unit.empty()) {
        // No load will follow to settle the attempt, so the flag is taken back here. The manager's
        // UseAdmobCollapsible stays on, as it is switched off only further down, once a request is
        // really made.
        IsLoadingCollapsible = false;
        return;
    }
    // A half-width banner asks for 320, anything else for the full width; the SDK picks the height
    // that suits the orientation.
    int width = manager->BannerSize == BannerWidth::Half ? 320 : gma::AdSize::FullWidth;
    gma::AdSize size = gma::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(width);
    if (bannerView) bannerView->Destroy();
    // The slot starts as a plain banner even for a collapsible request; OnBannerLoaded changes the
    // format once the SDK says that the ad is collapsible.
    bannerImp.Set({unit, Format::Banner});
    gma::AdPosition position = manager->AdmobBannerPos();
    bannerView = gma::BannerView::Create(Sdk(), unit, size, position);

    // The handlers are stored in the view itself, so a shared pointer captured in them would keep
    // the view alive for good.
    ViewRef view = bannerView;
    auto self = Self();
    bannerView->OnAdFullScreenContentClosed += [self, view] {
        ThreadDispatcher::EnqueueFor(self, [view](AdNetworkAdmob& a) { a.OnBannerFullScreenClosed(view); });
    };
    bannerView->OnBannerAdLoadFailed += [self, view](const gma::LoadAdError&) {
        ThreadDispatcher::EnqueueFor(self, [view](AdNetworkAdmob& a) { a.OnBannerLoadFailed(view); });
    };
    bannerView->OnBannerAdLoaded += [self, view] {
        ThreadDispatcher::EnqueueFor(self, [view](AdNetworkAdmob& a) { a.OnBannerLoaded(view); });
    };
    bannerView->OnAdClicked += [self] {
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAdmob&) {
            if (AdsManager::instance) AdsManager::instance->PushAppOpenTimer();
        });
    };
    // Posted behind the loaded event, whose step decides whether this banner's revenue counts as a
    // collapsible banner's; the value is the one the SDK reported.
    bannerView->OnAdPaid += [slot = bannerImp](const gma::AdValue& value) {
        ThreadDispatcher::Enqueue([slot, value] { ReportPaid(slot, value); });
    };

    gma::AdRequest request = CreateAdRequest();
    NoteRequestConsent(request);
    if (IsLoadingCollapsible) {
        manager->UseAdmobCollapsible = false;  // one collapsible request per switch-on
        // A position whose text contains "Top" gives "top"; any other, a centred one included,
        // gives "bottom".
        bool top = gma::ToString(position).find("Top") != std::string_view::npos;
        request.Extras["collapsible"] = top ? "top" : "bottom";
    }
    // Loading comes last, after the handlers are attached and the extras are complete, so no event
    // of this load is missed.
    bannerView->LoadAd(request);
}

void AdNetworkAdmob::OnBannerLoaded(const ViewRef& view) {
    // The second test is needed too: once the view is destroyed and released, the expired
    // reference and the empty bannerView are both null and compare equal.
    if (view.lock() != bannerView || !bannerView) return;  // an event of a replaced view
    if (!BannerStatus) {
        bannerView->Hide();
        // Nobody wants the banner, so a collapsible attempt is over: otherwise the manager would
        // ignore MAX's banner until this view is shown again.
        IsLoadingCollapsible = false;
        return;
    }
    if (!IsLoadingCollapsible) return;
    // The first load of a collapsible ad only marks the slot and leaves the flag set, waiting for
    // the player to close it. A second load, from a refresh, finds the format already marked and
    // falls through to the hand-back, as does an ad that came back plain.
    if (bannerView->IsCollapsible() && bannerImp.Format() != Format::CollapsibleBanner) {
        bannerImp.SetFormat(Format::CollapsibleBanner);
        return;
    }
    // Clearing the flag lets one hand-back at most be scheduled for each collapsible request,
    // whether a load or a close settles it first.
    IsLoadingCollapsible = false;
    Invoke("HideBannerWithDelay", kCollapsibleHandBackSeconds);
}

void AdNetworkAdmob::OnBannerLoadFailed(const ViewRef& view) {
    if (view.lock() != bannerView || !bannerView) return;
    if (!IsLoadingCollapsible) return;  // a plain banner is retried by the SDK's refresh
    // Cleared before the manager is called, since it passes over MAX's banner while the flag is
    // set.
    IsLoadingCollapsible = false;
    if (AdsManager::instance) AdsManager::instance->ShowAdaptiveBanner();
}

void AdNetworkAdmob::OnBannerFullScreenClosed(const ViewRef& view) {
    if (view.lock() != bannerView || !bannerView) return;
    if (IsLoadingCollapsible) {
        // The expanded ad is gone, so revenue reported from here on counts as a plain banner's.
        bannerImp.SetFormat(Format::Banner);
        Invoke("HideBannerWithDelay", kCollapsibleHandBackSeconds);
    }
    IsLoadingCollapsible = false;
}

void AdNetworkAdmob::HideBannerWithDelay() {
    AdsManager* manager = AdsManager::instance;
    // The wish is checked again because the manager may have dropped the banner during the 3
    // seconds.
    if (!manager || !manager->BannerStatus()) return;
    // Hides this banner before the manager chooses, so that it does not stay up beside the chosen
    // one. The view stays loaded for a later ShowBanner.
    HideBanner();
    manager->ShowAdaptiveBanner();
}

// --- MREC ----------------------------------------------------------------------------------

void AdNetworkAdmob::ShowMREC() {
    // Unlike ShowBanner, this keeps no wish of its own; OnMrecLoaded asks the manager instead.
    if (!isInitialized) return;
    if (mrecView)
        mrecView->Show();
    else
        RequestMREC();
}

void AdNetworkAdmob::HideMREC() {
    if (mrecView) mrecView->Hide();
}

void AdNetworkAdmob::DestroyMREC() {
    if (mrecView) {
        mrecView->Destroy();
        // An empty pointer also makes IsRectbannerAvailable false and sends the next ShowMREC to a
        // new request.
        mrecView.reset();
    }
}

void AdNetworkAdmob::RequestMREC() {
    AdsManager* manager = AdsManager::instance;
    if (!manager) return;
    std::string unit(UnitFor(Format::MRec));
    if (unit.empty()) return;
    // The old view is destroyed before its replacement is created, and its late events then fail
    // the view check.
    if (mrecView) mrecView->Destroy();
    mrecImp.Set({unit, Format::MRec});
    mrecView = gma::BannerView::Create(Sdk(), unit, gma::AdSize::MediumRectangle, manager->AdmobMrecPos());
    ViewRef view = mrecView;
    auto self = Self();
    mrecView->OnBannerAdLoadFailed += [self, view](const gma::LoadAdError&) {
        ThreadDispatcher::EnqueueFor(self, [view](AdNetworkAdmob& a) { a.OnMrecLoadFailed(view); });
    };
    mrecView->OnBannerAdLoaded += [self, view] {
        ThreadDispatcher::EnqueueFor(self, [view](AdNetworkAdmob& a) { a.OnMrecLoaded(view); });
    };
    // MREC revenue is not reported.
    gma::AdRequest request = CreateAdRequest();
    NoteRequestConsent(request);
    mrecView->LoadAd(request);
}

void AdNetworkAdmob::OnMrecLoaded(const ViewRef& view) {
    if (view.lock() != mrecView || !mrecView) return;
    AdsManager* manager = AdsManager::instance;
    // The MREC may have been hidden while it was loading, so the manager's present wish decides;
    // without a manager it is hidden.
    if (!manager || !manager->MrecStatus()) mrecView->Hide();
}

void AdNetworkAdmob::OnMrecLoadFailed(const ViewRef& view) {
    if (view.lock() != mrecView || !mrecView) return;
    // The manager handles the failed MREC when there is one; without it the adapter drops the view
    // itself.
    if (AdsManager::instance)
        AdsManager::instance->DestroyMREC();
    else
        DestroyMREC();
}

// --- Interstitial --------------------------------------------------------------------------

bool AdNetworkAdmob::HasInterstitial(bool doRequest) {
    // False does not mean that nothing is coming: with doRequest a load has just been started, and
    // its ad can be found by a later check.
    if (!isInitialized) return false;
    if (interstitialAd && interstitialAd->CanShowAd()) return true;
    if (doRequest) RequestInterstitial();
    return false;
}

void AdNetworkAdmob::ShowInterstitial() {
    // Only a missing ad is caught here; whether the held ad can still be shown is what
    // HasInterstitial answers, so ask it first.
    if (!interstitialAd) return;
    // The manager is told before Show, so the start is recorded before the closed or failed event
    // can report the end.
    if (AdsManager* m = AdsManager::instance)
        m->FullScreenStarted(AdNetworkId::Admob, FullScreenKind::Interstitial);
    interstitialAd->Show();
}

namespace {
// Posted when a full-screen ad of this adapter has closed or failed to show.
void EndFullScreen(FullScreenKind kind) {
    if (AdsManager* m = AdsManager::instance) m->FullScreenEnded(AdNetworkId::Admob, kind);
}
}  // namespace

void AdNetworkAdmob::RequestInterstitial() {
    interAdUnitId = UnitFor(Format::Interstitial);
    // Without a unit id the request stops here and the ad already held is left as it is.
    if (interAdUnitId.empty()) return;
    if (interstitialAd) interstitialAd->Destroy();
    // Filled before the load, because the paid handler attached later reads this slot.
    interImp.Set(interAdUnitId, Format::Interstitial);
    gma::InterstitialAd::Load(Sdk(), interAdUnitId, FullScreenRequest(),
                              [self = Self()](const std::shared_ptr<gma::InterstitialAd>& ad,
                                              const std::optional<gma::LoadAdError>& error) {
                                  if (error || !ad) {  // the next check asks again
                                      // The text is copied on the SDK's thread: the posted step
                                      // runs after this callback has returned, when the error
                                      // reference may no longer be valid.
                                      std::string message = error ? error->GetMessage() : "no ad";
                                      ThreadDispatcher::EnqueueFor(self, [message](AdNetworkAdmob& a) {
                                          a.OnFullScreenLoadFailed(FullScreenKind::Interstitial, message);
                                      });
                                      return;
                                  }
                                  ThreadDispatcher::EnqueueFor(
                                      self, [ad](AdNetworkAdmob& a) { a.OnInterstitialLoaded(ad); });
                              });
}

void AdNetworkAdmob::OnInterstitialLoaded(const std::shared_ptr<gma::InterstitialAd>& ad) {
    // Two loads can overlap, for example when HasInterstitial asks again before the first has
    // answered. The later arrival wins and the earlier ad is destroyed.
    if (interstitialAd && interstitialAd != ad) interstitialAd->Destroy();
    interstitialAd = ad;
    // Captures the slot and not the adapter, so it can report straight from the SDK's thread, even
    // after the adapter is gone.
    ad->OnAdPaid += [slot = interImp](const gma::AdValue& value) { ReportPaid(slot, value); };
    ad->OnAdFullScreenContentClosed += [self = Self()] {
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAdmob& a) {
            // Ends the show with the manager first, then loads the next ad so that it is ready for
            // a later check.
            EndFullScreen(FullScreenKind::Interstitial);
            a.RequestInterstitial();
        });
    };
    // A failed show only reports its end; the next HasInterstitial call with doRequest loads
    // another ad if this one cannot be shown.
    ad->OnAdFullScreenContentFailed += [self = Self()](const gma::AdError&) {
        ThreadDispatcher::EnqueueFor(self,
                                     [](AdNetworkAdmob&) { EndFullScreen(FullScreenKind::Interstitial); });
    };
}

// --- Rewarded ------------------------------------------------------------------------------

bool AdNetworkAdmob::HasRewarded(bool doRequest) {
    // Works as HasInterstitial does: the answer is for this moment, and a load started here helps
    // only a later check.
    if (!isInitialized) return false;
    if (rewardedAd && rewardedAd->CanShowAd()) return true;
    if (doRequest) RequestRewardedAd();
    return false;
}

void AdNetworkAdmob::ShowRewardedAd() {
    if (!rewardedAd) return;
    AdsManager* m = AdsManager::instance;
    if (m) m->FullScreenStarted(AdNetworkId::Admob, FullScreenKind::Rewarded);
    // The reward callback belongs to this show: it pays the request that asked for it, and only that.
    std::uint64_t request = m ? m->RewardRequest() : 0;
    // The number is fixed when the show starts: if it is 7 now, the reward pays request 7 even
    // when it arrives after the manager has moved on to 8.
    rewardedAd->Show([self = Self(), request](const gma::Reward&) {
        ThreadDispatcher::EnqueueFor(self, [request](AdNetworkAdmob&) {
            if (AdsManager::instance) AdsManager::instance->InvokeReward(request);
        });
    });
}

void AdNetworkAdmob::RequestRewardedAd() {
    rewardAdUnitId = UnitFor(Format::Rewarded);
    if (rewardAdUnitId.empty()) return;
    if (rewardedAd) rewardedAd->Destroy();
    rewardedImp.Set(rewardAdUnitId, Format::Rewarded);
    gma::RewardedAd::Load(Sdk(), rewardAdUnitId, FullScreenRequest(),
                          [self = Self()](const std::shared_ptr<gma::RewardedAd>& ad,
                                          const std::optional<gma::LoadAdError>& error) {
                              if (error || !ad) {
                                  std::string message = error ? error->GetMessage() : "no ad";
                                  ThreadDispatcher::EnqueueFor(self, [message](AdNetworkAdmob& a) {
                                      a.OnFullScreenLoadFailed(FullScreenKind::Rewarded, message);
                                  });
                                  return;
                              }
                              ThreadDispatcher::EnqueueFor(
                                  self, [ad](AdNetworkAdmob& a) { a.OnRewardedLoaded(ad); });
                          });
}

void AdNetworkAdmob::OnRewardedLoaded(const std::shared_ptr<gma::RewardedAd>& ad) {
    // Of two overlapping loads the last to arrive is kept and the other is destroyed.
    if (rewardedAd && rewardedAd != ad) rewardedAd->Destroy();
    rewardedAd = ad;
    ad->OnAdPaid += [slot = rewardedImp](const gma::AdValue& value) { ReportPaid(slot, value); };
    ad->OnAdFullScreenContentClosed += [self = Self()] {
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAdmob& a) {
            // The same order as for the interstitial: the show is ended with the manager, then the
            // next ad is loaded.
            EndFullScreen(FullScreenKind::Rewarded);
            a.RequestRewardedAd();
        });
    };
    ad->OnAdFullScreenContentFailed += [self = Self()](const gma::AdError&) {
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAdmob&) { EndFullScreen(FullScreenKind::Rewarded); });
    };
}

// --- App-open ------------------------------------------------------------------------------

void AdNetworkAdmob::RequestAppOpenAd() {
    appOpenAdUnitId_ = UnitFor(Format::AppOpen);
    if (appOpenAdUnitId_.empty()) return;
    appOpenImp.Set(appOpenAdUnitId_, Format::AppOpen);
    // Set only after the unit check, as no answer would come to clear it for a skipped request.
    LoadingAppOpen = true;
    if (appOpenAd) {
        appOpenAd->Destroy();
        // While the load runs there is no ad to show, and LoadingAppOpen keeps ShowAppOpen from
        // starting a second load.
        appOpenAd.reset();
    }
    gma::AppOpenAd::Load(Sdk(), appOpenAdUnitId_, FullScreenRequest(),
                         [self = Self()](const std::shared_ptr<gma::AppOpenAd>& ad,
                                         const std::optional<gma::LoadAdError>& error) {
                             bool failed = error.has_value() || !ad;
                             std::string message = failed ? (error ? error->GetMessage() : "no ad") : "";
                             // Success and failure both go through AppOpenResponse, because it
                             // clears LoadingAppOpen; if a failure ended here, ShowAppOpen would
                             // never request again.
                             ThreadDispatcher::EnqueueFor(self, [ad, failed, message](AdNetworkAdmob& a) {
                                 if (failed) a.OnFullScreenLoadFailed(FullScreenKind::AppOpen, message);
                                 a.AppOpenResponse(ad, failed);
                             });
                         });
}

void AdNetworkAdmob::AppOpenResponse(const std::shared_ptr<gma::AppOpenAd>& ad, bool failed) {
    LoadingAppOpen = false;
    if (failed) {
        m_IsShowingAppOpenAd = false;
        if (appOpenAd) {
            appOpenAd->Destroy();
            appOpenAd.reset();
        }
        return;
    }
    if (appOpenAd && appOpenAd != ad) appOpenAd->Destroy();
    appOpenAd = ad;
    // The handlers live in the ad, so they hold it weakly; a shared pointer would make the ad own
    // itself.
    std::weak_ptr<gma::AppOpenAd> weak = ad;
    auto self = Self();
    ad->OnAdFullScreenContentOpened += [self] {
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAdmob& a) { a.m_IsShowingAppOpenAd = true; });
    };
    ad->OnAdFullScreenContentClosed += [self, weak] {
        ThreadDispatcher::EnqueueFor(self, [weak](AdNetworkAdmob& a) {
            a.m_IsShowingAppOpenAd = false;
            if (a.appOpenAd && a.appOpenAd == weak.lock()) {
                a.appOpenAd->Destroy();
                a.appOpenAd.reset();
            }
            // The replacement is requested before the manager hears of the end, so an app-open
            // call made in reply finds the load under way and does not start another.
            a.RequestAppOpenAd();
            EndFullScreen(FullScreenKind::AppOpen);
            if (AdsManager::instance) AdsManager::instance->OnAppOpenClosed();
        });
    };
    ad->OnAdFullScreenContentFailed += [self, weak](const gma::AdError&) {
        ThreadDispatcher::EnqueueFor(self, [weak](AdNetworkAdmob& a) {
            a.m_IsShowingAppOpenAd = false;
            // After a timeout the slot may already hold a newer ad, which this comparison leaves
            // alone. Nothing is requested here; the next ShowAppOpen does that if no ad is held or
            // loading.
            if (a.appOpenAd && a.appOpenAd == weak.lock()) {
                a.appOpenAd->Destroy();
                a.appOpenAd.reset();
            }
            EndFullScreen(FullScreenKind::AppOpen);
            if (AdsManager::instance) AdsManager::instance->OnAppOpenFailed();
        });
    };
    ad->OnAdPaid += [slot = appOpenImp](const gma::AdValue& value) { ReportPaid(slot, value); };
    if (ShowAppOpenOnLoad) {
        // Used up by the first ad that loads, even if a check below then keeps it off the screen;
        // that ad stays ready for ShowAppOpen. A failed load returns earlier and leaves the switch
        // on for the next one.
        ShowAppOpenOnLoad = false;
        if (IsLoadingCollapsible) return;
        // The master switch and the one-at-a-time rule; a loaded ad is otherwise shown at once.
        AdsManager* manager = AdsManager::instance;
        if (manager && !manager->ShowAllAds) return;
        if (manager && manager->IsFullScreenShowing()) {
            engine::Log::Info("App-open ad not shown on load: another full-screen ad is on screen");
            return;
        }
        ShowAppOpen();
    }
}

void AdNetworkAdmob::ShowAppOpen() {
    if (!isInitialized || m_IsShowingAppOpenAd) return;
    if (appOpenAd) {
        if (AdsManager* m = AdsManager::instance) {
            // Banners are held and the start is recorded before Show, so both are in place when
            // the ad's events arrive.
            m->HoldBanners(BannerHold::AppOpen);
            m->FullScreenStarted(AdNetworkId::Admob, FullScreenKind::AppOpen);
        }
        // Set now as well as on the opened event, so that a second request before that event cannot
        // show the same ad twice.
        m_IsShowingAppOpenAd = true;
        appOpenAd->Show();
        return;
    }
    // Only loads an ad: it is not shown on arrival unless ShowAppOpenOnLoad is set.
    if (!LoadingAppOpen) RequestAppOpenAd();
}

void AdNetworkAdmob::OnFullScreenTimedOut(FullScreenKind kind) {
    // An interstitial or rewarded ad that was shown cannot be shown again: the next check loads anew.
    if (kind != FullScreenKind::AppOpen) return;
    // The closed event that normally clears this never came, and ShowAppOpen refuses every call
    // while it is set.
    m_IsShowingAppOpenAd = false;
    if (appOpenAd) {
        // RequestAppOpenAd also destroys the held ad, but not when there is no unit id, so the
        // stale one is dropped here first.
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    RequestAppOpenAd();
    // Takes the same way out as a normal close. FullScreenEnded is not called, since the manager's
    // own time limit brought the call here.
    if (AdsManager::instance) AdsManager::instance->OnAppOpenClosed();
}

void AdNetworkAdmob::OnDestroy() {
    // The SDK objects are released; their late events find this adapter gone through its handle.
    if (bannerView) bannerView->Destroy();
    if (mrecView) mrecView->Destroy();
    if (interstitialAd) interstitialAd->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
    if (appOpenAd) appOpenAd->Destroy();
    // Drops this adapter's references after the SDK side has ended; a load answer still in the
    // queue may hold its own reference to an ad.
    bannerView.reset();
    mrecView.reset();
    interstitialAd.reset();
    rewardedAd.reset();
    appOpenAd.reset();
}

}  // namespace coinlume
