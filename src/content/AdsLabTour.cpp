/*
 * Drives the ads lab without a person and logs the ad state along the way. Start launches the Walk
 * coroutine, which mixes timed waits with calls to Press and Report. Press goes through the
 * buttons' own listeners, and Report reads the manager's state. A missing button or manager is
 * logged as an error and the walk goes on.
 */
#include "content/AdsLabTour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Button.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdsManager.h"

namespace content {
namespace {

// Long enough for the package to start both networks and load its first ads.
constexpr float kStartSeconds = 12.f;
// Beyond the ads manager's default time limit for a show that never reports back.
constexpr float kLongestWaitSeconds = 150.f;

const char* YesNo(bool v) {
    return v ? "yes" : "no";
}

}  // namespace

void AdsLabTour::Begin(engine::Engine& engine) {
    engine.CreateObject("AdsLabTour").AddComponent<AdsLabTour>();
}

void AdsLabTour::Start() {
    engine::Log::Info("ads tour: starting");
    StartCoroutine(Walk());
}

void AdsLabTour::Press(const std::string& label) {
    // AddButton in the lab scene names its objects this way, so a label changed there must be
    // changed in Walk too.
    engine::GameObject* o = engine().Find("Button " + label);
    engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error("ads tour: no \"{}\" button in this scene", label);
        return;
    }
    engine::Log::Info("ads tour: pressing \"{}\"", label);
    button->Press();
}

void AdsLabTour::Report(const std::string& step) {
    coinlume::AdsManager* m = coinlume::AdsManager::instance;
    if (!m) {
        engine::Log::Error("ads tour: {}: no ads manager", step);
        return;
    }
    engine::Log::Info("ads tour: {}: full-screen ad on screen {}, isAdShowing {}, app-open ad on screen {}",
                      step, YesNo(m->IsFullScreenShowing()), YesNo(m->isAdShowing),
                      YesNo(m->IsAppOpenShowing()));
}

engine::Routine AdsLabTour::Walk() {
    co_await engine::WaitForSecondsRealtime{kStartSeconds};
    Press("Banner Show");
    co_await engine::WaitForSecondsRealtime{1.f};
    Press("Interstitial");
    co_await engine::WaitForSecondsRealtime{1.f};
    Report("after the interstitial was asked for");
    Press("App Open");
    co_await engine::WaitForSecondsRealtime{1.f};
    Report("after the app-open request");

    // The wait begins about 12 + 1 + 1 + 1 = 15 s into the walk. It ends when no full-screen ad is
    // showing, the manager is gone or more than 150 s have passed, so the tour cannot hang here.
    // Unscaled time keeps the limit running whatever the time scale is.
    double waitFrom = engine().unscaledTime();
    co_await engine::WaitUntil{[this, waitFrom] {
        coinlume::AdsManager* m = coinlume::AdsManager::instance;
        return !m || !m->IsFullScreenShowing() || engine().unscaledTime() - waitFrom > kLongestWaitSeconds;
    }};
    engine::Log::Info("ads tour: the full-screen ad ended {:.1f} s after the app-open request",
                      engine().unscaledTime() - waitFrom);
    co_await engine::WaitForSecondsRealtime{2.f};
    Press("App Open");
    co_await engine::WaitForSecondsRealtime{1.f};
    Report("after the second app-open request");
    co_await engine::WaitForSecondsRealtime{8.f};
    Report("done");
}

}  // namespace content
