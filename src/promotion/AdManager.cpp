/*
 * Keeps one promotion manager alive across scene loads, uses it to move the boot scene on to the
 * next scene, and runs the banner panel's routines on it. Awake settles which instance stays, and
 * Start then schedules the load for that one alone.
 */
#include "promotion/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "promotion/MenuAdPage.h"

namespace promotion {

bool AdManager::isWifi_OR_Data_Availble() {
    auto reach = engine::Engine::Current().application().internetReachability();
    return reach == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           reach == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void AdManager::Awake() {
    // The destroyed() test lets a new manager take over when the static pointer still names one
    // already destroyed.
    if (instance && instance != this && !instance->destroyed()) {
        engine().Destroy(gameObject());
        return;
    }
    engine().DontDestroyOnLoad(gameObject());
    instance = this;
}

void AdManager::Start() {
    // A duplicate rejected in Awake must not schedule a second scene load.
    if (instance != this) return;
    gameObject().name = "AdManager";
    // With a connection the boot scene stays for timetoload seconds, 3 by default; without one the
    // delay is 0 and LoadNextScene skips its wait.
    float delay = isWifi_OR_Data_Availble() ? timetoload : 0.f;
    StartCoroutine(LoadNextScene(delay));
}

void AdManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Routine AdManager::LoadNextScene(float delay) {
    if (delay > 0.f) co_await engine::WaitForSeconds{delay};
    if (NextSceneToload.empty()) co_return;
    engine().LoadSceneAsync(NextSceneToload);
}

void AdManager::showBiGPromot() {
    if (MenuAdPage::instance) StartCoroutine(MenuAdPage::instance->LoadImg());
}

void AdManager::showadPromo() {
    if (MenuAdPage::instance) StartCoroutine(MenuAdPage::instance->ShowAdInGamea());
}

engine::Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    co_await engine::WaitForSeconds{waitTime};
    // Tested after the wait, so when two calls overlap, the first to wake sets the flag and the
    // other ends here.
    if (IsMenuLoaded) co_return;
    engine::Log::Info("-------- CallToOpenMenuScene IsFromXml={}", IsFromXml ? "True" : "False");
    CancelInvoke("OpenMenuScene");
    IsMenuLoaded = true;
}

}  // namespace promotion
