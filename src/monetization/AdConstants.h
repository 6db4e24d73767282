#pragma once
// The package's stored flags, the reachability test and the AdMob test units. Main thread.
#include <string>
#include <string_view>

#include "monetization/AnalyticsManager.h"

namespace coinlume {

class AdConstants {
public:
    static constexpr std::string_view PrivacyPolicyKey = "PrivacyPolicy";
    static constexpr std::string_view UseLogsKey = "UseLogs";

    // The engine reports some network reachability (carrier or local network); no probe is made.
    static bool InternetAvailable();
    // "PrivacyPolicy" is exactly 1.
    static bool PolicyAccepted();
    // Development runs (the engine's editor flag) always log; a release run reads "UseLogs" == 1.
    static bool UseLogs();
    // Stores "PrivacyPolicy" = 1 and saves the store at once.
    static void AcceptPolicy();
    // Shows the short toast "Logs Enabled", stores "UseLogs" = 1 and saves the store at once.
    static void EnableLogs();
    // Google's public test unit for a format; empty (no id) for a format outside the table, and for
    // AppOpen while the live ads manager's UseAdmobAppopen is false.
    static std::string_view GetAdmobTestID(AnalyticsManager::AdFormatX format);
};

}  // namespace coinlume
