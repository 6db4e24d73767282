#pragma once
// What interstitial, rewarded and app-open ads of the Google Mobile Ads stand-in share. An ad is
// obtained from its type's static Load, can be shown once, and is an overlay while it shows (the
// network, the format, a countdown and a close button). Showing raises the application's focus
// loss and pause, closing the resume and focus gain, as a phone does. Headless, it closes itself
// when its countdown runs out (MobileAds::SetAutoCloseFullScreen); a person closes it with
// MobileAds::CloseFullScreenAd.
//
// Events are raised on the GMA worker thread (main thread with forwarding on); none is raised
// after Destroy. Calls: any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/common/AdNetworkProfile.h"
#include "sdk/common/InlineFunction.h"
#include "sdk/common/SdkEvent.h"
#include "sdk/common/SimulatedAdNetwork.h"
#include "sdk/gma/GmaTypes.h"

namespace gma {

class MobileAds;
namespace detail {
class GmaCore;
}

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // True until the ad is shown or destroyed.
    bool CanShowAd() const;
    void Destroy();
    bool IsDestroyed() const;
    const std::string& GetAdUnitID() const { return unitId_; }
    // The network that filled the ad.
    const std::string& GetNetworkName() const { return network_; }
    sdk::AdFormat format() const { return format_; }

    // GMA worker thread (main thread with forwarding on).
    sdk::SdkEvent<const AdValue&> OnAdPaid;
    sdk::SdkEvent<> OnAdImpressionRecorded;
    sdk::SdkEvent<> OnAdClicked;
    sdk::SdkEvent<> OnAdFullScreenContentOpened;
    sdk::SdkEvent<> OnAdFullScreenContentClosed;
    sdk::SdkEvent<const AdError&> OnAdFullScreenContentFailed;

protected:
    FullScreenAd(std::shared_ptr<detail::GmaCore> core, sdk::AdFormat format, std::string unitId,
                 const sdk::LoadOutcome& outcome);
    void ShowAd(RewardCallback onReward);

    // Kept in place up to a handle and a few values: a load allocates nothing on the calling thread.
    template <class T>
    using LoadCallback = sdk::InlineFunction<void(std::shared_ptr<T>, std::optional<LoadAdError>), 48>;
    // Loads an ad of type T for the unit; `callback` runs on the GMA worker thread (main thread with
    // forwarding on) with the ad or the error.
    template <class T>
    static void LoadAd(MobileAds& ads, sdk::AdFormat format, const std::string& unitId,
                       const AdRequest& request, LoadCallback<T> callback);

private:
    friend class detail::GmaCore;
    using Factory = std::shared_ptr<FullScreenAd> (*)(std::shared_ptr<detail::GmaCore>, std::string unitId,
                                                      const sdk::LoadOutcome&);
    using Answer = sdk::InlineFunction<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>),
                                       sizeof(LoadCallback<FullScreenAd>)>;
    static void StartLoad(MobileAds& ads, sdk::AdFormat format, const std::string& unitId,
                          const AdRequest& request, Factory factory, Answer answer);

    std::shared_ptr<detail::GmaCore> core_;
    const sdk::AdFormat format_;
    const std::string unitId_;
    const std::string network_;
    const double revenue_;
    // Guarded by the core's lock.
    bool shown_ = false;
    bool destroyed_ = false;
};

template <class T>
void FullScreenAd::LoadAd(MobileAds& ads, sdk::AdFormat format, const std::string& unitId,
                          const AdRequest& request, LoadCallback<T> callback) {
    Factory factory = [](std::shared_ptr<detail::GmaCore> core, std::string unit,
                         const sdk::LoadOutcome& outcome) -> std::shared_ptr<FullScreenAd> {
        return std::shared_ptr<T>(new T(std::move(core), std::move(unit), outcome));
    };
    Answer answer;
    if (callback) {
        answer = [callback = std::move(callback)](std::shared_ptr<FullScreenAd> ad,
                                                  std::optional<LoadAdError> e) {
            callback(std::static_pointer_cast<T>(std::move(ad)), std::move(e));
        };
    }
    StartLoad(ads, format, unitId, request, factory, std::move(answer));
}

class InterstitialAd final : public FullScreenAd {
public:
    // Static load with unit, request and callback. The callback gets the ad or the error, on the
    // GMA worker thread (main thread with forwarding on); so do RewardedAd::Load and AppOpenAd::Load.
    static void Load(MobileAds& ads, const std::string& adUnitId, const AdRequest& request,
                     LoadCallback<InterstitialAd> callback) {
        LoadAd<InterstitialAd>(ads, sdk::AdFormat::Interstitial, adUnitId, request, std::move(callback));
    }
    void Show() { ShowAd(nullptr); }

private:
    friend class FullScreenAd;
    InterstitialAd(std::shared_ptr<detail::GmaCore> core, std::string unitId, const sdk::LoadOutcome& outcome)
        : FullScreenAd(std::move(core), sdk::AdFormat::Interstitial, std::move(unitId), outcome) {}
};

class RewardedAd final : public FullScreenAd {
public:
    static void Load(MobileAds& ads, const std::string& adUnitId, const AdRequest& request,
                     LoadCallback<RewardedAd> callback) {
        LoadAd<RewardedAd>(ads, sdk::AdFormat::Rewarded, adUnitId, request, std::move(callback));
    }
    // `userEarnedReward` runs on the GMA worker thread (main thread with forwarding on) when the ad
    // has been watched to the end, before the closed event; closing early pays nothing.
    void Show(RewardCallback userEarnedReward) { ShowAd(std::move(userEarnedReward)); }
    Reward GetRewardItem() const { return Reward{"reward", 1.0}; }

private:
    friend class FullScreenAd;
    RewardedAd(std::shared_ptr<detail::GmaCore> core, std::string unitId, const sdk::LoadOutcome& outcome)
        : FullScreenAd(std::move(core), sdk::AdFormat::Rewarded, std::move(unitId), outcome) {}
};

class AppOpenAd final : public FullScreenAd {
public:
    static void Load(MobileAds& ads, const std::string& adUnitId, const AdRequest& request,
                     LoadCallback<AppOpenAd> callback) {
        LoadAd<AppOpenAd>(ads, sdk::AdFormat::AppOpen, adUnitId, request, std::move(callback));
    }
    void Show() { ShowAd(nullptr); }

private:
    friend class FullScreenAd;
    AppOpenAd(std::shared_ptr<detail::GmaCore> core, std::string unitId, const sdk::LoadOutcome& outcome)
        : FullScreenAd(std::move(core), sdk::AdFormat::AppOpen, std::move(unitId), outcome) {}
};

}  // namespace gma
