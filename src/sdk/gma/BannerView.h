#pragma once
// A banner (or 300x250 MREC) view of the Google Mobile Ads stand-in. A loaded view is visible at
// its position until hidden; as on a phone, the creative that LoadAd asked for shows the view when
// it arrives, even one hidden before (refreshes keep the view as it is); it refreshes itself every refresh
// interval of the profile, and every refresh raises the loaded (or load-failed) event again. A failed load
// keeps the previous creative on screen and is retried by the next refresh. Refreshes are plain requests: a
// collapsible answer comes only for the load that asked for it.
//
// Events are raised on the GMA worker thread (main thread with forwarding on); none is raised for
// a view after Destroy, except one that was already being raised. Calls: any thread.
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/common/AdOverlay.h"
#include "sdk/common/SdkEvent.h"
#include "sdk/common/SimulatedAdNetwork.h"
#include "sdk/gma/GmaTypes.h"

namespace gma {

class MobileAds;
namespace detail {
class GmaCore;
}

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(MobileAds& ads, std::string adUnitId, AdSize size,
                                              AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Loads a creative for the request. Its "collapsible" extra ("top" or "bottom") asks for a
    // collapsible banner. Cancels a load or refresh under way.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(AdPosition position);
    // Whether the creative on screen is an expanded collapsible banner (until collapsed or refreshed).
    bool IsCollapsible() const;
    // Main thread: the laid-out size (an adaptive height is chosen for the screen).
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;

    const std::string& GetAdUnitID() const { return unitId_; }
    AdSize GetAdSize() const { return size_; }
    AdPosition position() const;
    bool IsDestroyed() const;
    bool hidden() const;
    bool hasContent() const;  // a creative has loaded

    // GMA worker thread (main thread with forwarding on).
    sdk::SdkEvent<> OnBannerAdLoaded;
    sdk::SdkEvent<const LoadAdError&> OnBannerAdLoadFailed;
    sdk::SdkEvent<const AdValue&> OnAdPaid;
    sdk::SdkEvent<> OnAdImpressionRecorded;
    sdk::SdkEvent<> OnAdClicked;
    sdk::SdkEvent<> OnAdFullScreenContentOpened;
    sdk::SdkEvent<> OnAdFullScreenContentClosed;  // also when a person collapses a collapsible banner

private:
    friend class MobileAds;
    BannerView(std::shared_ptr<detail::GmaCore> core, std::string adUnitId, AdSize size, AdPosition position,
               int overlayId);

    sdk::AdFormat format() const;
    // Caller holds the core's lock.
    // `fresh`: the load LoadAd asked for (a refresh is not fresh).
    void StartLoadLocked(bool collapsibleRequested, bool fresh);
    void CompleteLoad(std::uint64_t generation, const sdk::LoadOutcome& outcome, bool collapsibleRequested,
                      bool fresh);
    void Refresh(std::uint64_t generation);
    void DeliverImpression(double revenue);
    // Caller holds the core's lock.
    bool VisibleLocked() const { return !destroyed_ && !hidden_ && hasContent_; }
    void LayoutPx(const sdk::ScreenMetrics& screen, float& widthPx, float& heightPx) const;

    std::shared_ptr<detail::GmaCore> core_;
    const std::string unitId_;
    const AdSize size_;
    const int overlayId_;

    // Guarded by the core's lock.
    AdPosition position_;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool hasContent_ = false;
    bool impressionPending_ = false;  // loaded while hidden: paid on the next Show
    bool collapsible_ = false;
    bool collapsed_ = false;
    std::string network_;
    double revenue_ = 0;
    std::uint64_t generation_ = 0;  // bumped by LoadAd and Destroy: stale loads are dropped
    std::uint64_t timer_ = 0;       // the pending load completion or refresh
    AdRequest request_;
};

}  // namespace gma
