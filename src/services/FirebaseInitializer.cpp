/*
 * Checks Firebase's dependencies asynchronously and, when they are available, starts analytics and
 * then remote configuration. The outcome is published in hasInitialized, which other services test
 * before they use Firebase, and the caller's function runs last on either outcome.
 */
#include "services/FirebaseInitializer.h"

#include <fmt/format.h>

#include "monetization/AdConstants.h"
#include "monetization/DebugAds.h"
#include "sdk/firebase/FirebaseApp.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseRemote.h"

namespace coinlume {

void FirebaseInitializer::Initialize(std::function<void()> onInitialized) {
    firebase::FirebaseApp::SetLogLevel(AdConstants::UseLogs() ? firebase::LogLevel::Info
                                                              : firebase::LogLevel::Error);
    DebugAds::Log(DebugTag::Firebase, "Initializing...");
    hasInitialized = false;
    firebase::FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [onInitialized = std::move(onInitialized)](const firebase::Task<firebase::DependencyStatus>& task) {
            if (task.IsCompletedSuccessfully() && task.Result() == firebase::DependencyStatus::Available) {
                DebugAds::Log(DebugTag::Firebase, "Successfully initialized");
                FirebaseAnalytics::InitAnalytics();
                FirebaseRemote::InitRemoteConfig();
                // Raised after both starts but before the caller's function, which can therefore
                // already pass consent on. It does not mean that remote values have arrived:
                // InitRemoteConfig only begins that chain.
                hasInitialized = true;
            } else {
                // Result is read only after a successful completion; a failed task gives its
                // exception text instead.
                std::string reason = task.IsCompletedSuccessfully()
                                         ? std::string(firebase::ToString(task.Result()))
                                         : "the check failed: " + task.Exception();
                DebugAds::LogWarning(
                    DebugTag::Firebase,
                    fmt::format("Not available ({}); analytics and remote config stay off", reason));
            }
            if (onInitialized) onInitialized();
        });
}

}  // namespace coinlume
