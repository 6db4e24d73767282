/*
 * Answers yes-or-no questions from the engine's reachability, its editor flag and two integer
 * preferences, writes those preferences, and maps an ad format to its AdMob test unit. All methods
 * are static and keep no state; those that need the engine reach it through Engine::Current(), so
 * it must be running by then.
 */
#include "monetization/AdConstants.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "monetization/AdsManagerSettings.h"
#include "services/MobileToast.h"

namespace coinlume {

bool AdConstants::InternetAvailable() {
    return engine::Engine::Current().application().internetReachability() !=
           engine::NetworkReachability::NotReachable;
}

bool AdConstants::PolicyAccepted() {
    // The default of 0 makes a missing key count as not accepted.
    return engine::Engine::Current().prefs().GetInt(PrivacyPolicyKey, 0) == 1;
}

bool AdConstants::UseLogs() {
    engine::Engine& e = engine::Engine::Current();
    return e.application().isEditor || e.prefs().GetInt(UseLogsKey, 0) == 1;
}

void AdConstants::AcceptPolicy() {
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetInt(PrivacyPolicyKey, 1);
    prefs.Save();
}

void AdConstants::EnableLogs() {
    MobileToast::Show("Logs Enabled", false);
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetInt(UseLogsKey, 1);
    prefs.Save();
}

std::string_view AdConstants::GetAdmobTestID(AnalyticsManager::AdFormatX format) {
    using F = AnalyticsManager::AdFormatX;
    switch (format) {
        case F::Banner:
        // Both kinds share one test unit, as the size is chosen by the view and not by the unit.
        case F::MRec:
            return "ca-app-pub-3940256099942544/6300978111";
        case F::Interstitial:
            return "ca-app-pub-3940256099942544/1033173712";
        case F::Rewarded:
            return "ca-app-pub-3940256099942544/5224354917";
        case F::AppOpen: {
            // Without an ads manager the field's own default (true) holds.
            const AdsManagerSettings* manager = AdsManagerSettings::live();
            bool admobAppOpen = manager ? manager->UseAdmobAppopen : true;
            return admobAppOpen ? "ca-app-pub-3940256099942544/9257395921" : "";
        }
        case F::NativeAd:
            return "ca-app-pub-3940256099942544/2247696110";
        case F::CollapsibleBanner:
            return "ca-app-pub-3940256099942544/2014213617";
    }
    // Reached by a format value that has no case above; the empty view means there is no unit to
    // request.
    return {};
}

}  // namespace coinlume
