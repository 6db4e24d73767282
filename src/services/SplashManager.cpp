#include "services/SplashManager.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManagerHooks.h"
#include "monetization/MonetizationDebugger.h"

namespace coinlume {
namespace {

// Runs `step`; a throw is logged as `what` failing. True when it ran through.
template <class F>
bool RunGuarded(const char* what, F&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("SplashManager: {} failed: {}", what, e.what());
    } catch (...) {
        engine::Log::Error("SplashManager: {} failed", what);
    }
    return false;
}

}  // namespace

void SplashManager::Start() {
    if (AdConstants::PolicyAccepted()) {
        OnPolicyAccepted();
        return;
    }
    engine::GameObject* panel = engine().Instantiate(resourcePath);
    PolicyPanel = panel ? panel->GetComponentInChildren<SplashPolicyPanel>(true) : nullptr;
    // The debugger comes with every first start, also one whose policy panel could not be made.
    engine().CreateObject("MonetizationDebugger").AddComponent<MonetizationDebugger>();
    if (!PolicyPanel) {
        // Nothing starts without the player's acceptance; the log says why the splash waits.
        engine::Log::Error("SplashManager: no policy panel at \"{}\"", resourcePath);
        return;
    }
    engine::Handle<SplashManager> self(this);
    PolicyPanel->SetListeners(
        [self] {
            if (SplashManager* splash = self.get()) splash->Accept();
        },
        [self] {
            if (SplashManager* splash = self.get()) splash->VisitWebsite();
        });
}

void SplashManager::Accept() {
    // A second tap before the panel is gone changes nothing.
    if (accepted_) return;
    accepted_ = true;
    // The acceptance is stored after the start: a run killed in between asks again next time.
    OnPolicyAccepted();
    AdConstants::AcceptPolicy();
    if (SplashPolicyPanel* panel = PolicyPanel.get()) panel->HideCanvas();
}

void SplashManager::VisitWebsite() {
    if (AdsManagerHooks* ads = AdsManagerHooks::current())
        ads->VisitPrivacyPolicy();
    else
        engine::Log::Warning("SplashManager: no ads manager to open the privacy policy");
}

void SplashManager::OnPolicyAccepted() {
    // Neither a failing package start nor a failing loader may keep the player on the splash.
    if (AdsManagerHooks* ads = AdsManagerHooks::current())
        RunGuarded("the ads manager's start", [ads] { ads->Initialize(); });
    else
        engine::Log::Warning("SplashManager: no ads manager; the game runs without ads");
    bool loading = false;
    if (SplashCallback* callback = Callback.get())
        loading = RunGuarded("the loading's start", [callback] { callback->OnPolicyAccepted(); });
    else
        engine::Log::Error("SplashManager: no loading component");
    if (!loading) engine().LoadScene(FallbackSceneIndex);
}

}  // namespace coinlume
