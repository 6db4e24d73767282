#pragma once
// What the platform services (consent, connectivity, splash) ask of the ads manager. The ads manager
// implements it and registers itself as the current one for as long as it lives, so services reach
// it through this header alone and never include the manager's. Main thread.
#include <functional>

namespace coinlume {

class AdmobConsentController;

class AdsManagerHooks {
public:
    virtual ~AdsManagerHooks() = default;

    // Starts the package: Firebase, consent, then the ad networks.
    virtual void Initialize() = 0;
    virtual void VisitPrivacyPolicy() = 0;
    virtual void ShowAppOpenAd() = 0;
    virtual void SetAppOpenAutoShow(bool value) = 0;
    // The popup's hold on the banners: remembers which of banner and MREC were showing (unless an
    // app-open ad's hold already did), then hides both; the resume brings those back once no app-open
    // ad holds them any more.
    virtual void HideAllBanners() = 0;
    virtual void ResumeAllBanners() = 0;
    // The connectivity checker's one listener.
    virtual void SetInternetCallback(std::function<void(bool)> onStatusChange) = 0;
    // The package's consent controller, or null.
    virtual AdmobConsentController* consentController() const = 0;

    // The registered ads manager, or null when there is none.
    static AdsManagerHooks* current() { return current_; }
    static void SetCurrent(AdsManagerHooks* hooks) { current_ = hooks; }

private:
    static inline AdsManagerHooks* current_ = nullptr;
};

}  // namespace coinlume
