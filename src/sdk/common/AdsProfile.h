#pragma once
// Every simulated network of a run in one record, readable from a JSON file:
//
//   { "gma": { ...network... }, "max": { ...network... }, "consent": { ... } }
//
// A network object may hold "seed", "networks" (array of names), "initLatencySeconds",
// "loadLatencySeconds", "loadLatencyJitterSeconds", "refreshIntervalSeconds",
// "showDurationSeconds", "closeButtonDelaySeconds", "currencyCode", "isTablet", "initNeverCompletes",
// "collapsibleAnsweredPlain" and "formats": { "banner" | "mrec" | "interstitial" | "rewarded" |
// "appOpen": { "fillRate", "revenue", "loadErrors", "noFillStreak", "displayFailures",
// "neverReportsBack" } }.
// "consent" may hold the fields of ConsentProfile under the same names. "connection" may hold
// "offline": an array of {"from": seconds, "to": seconds} windows of real time (no "to": offline from
// then on) during which the simulated device has no internet connection. Missing keys keep their
// defaults; a value of the wrong type or out of range is logged and keeps its default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/common/AdNetworkProfile.h"
#include "sdk/common/ConsentProfile.h"
#include "sdk/common/NetworkLink.h"

namespace sdk {

struct AdsProfile {
    AdNetworkProfile gma;
    AdNetworkProfile max;
    ConsentProfile consent;
    std::vector<OfflineWindow> offline;  // the connection's schedule; empty: left to the engine
};

// The stand-ins' own defaults (what the SDK owners use when given nothing).
AdNetworkProfile DefaultGmaProfile();
AdNetworkProfile DefaultMaxProfile();
AdsProfile DefaultAdsProfile();

// Reads a profile file. An unreadable file or broken JSON writes one error line and returns the
// defaults; a bad field writes a warning naming it and keeps that field's default.
AdsProfile LoadAdsProfile(const std::string& path);
// For a file named on the command line: none when the file cannot be read or is not a JSON object,
// with `reason` saying which (nothing is logged for that); bad fields are warnings, as above.
std::optional<AdsProfile> ReadAdsProfileFile(const std::string& path, std::string& reason);
// The same from JSON text; `source` names it in log lines.
AdsProfile ParseAdsProfile(std::string_view json, std::string_view source = "ads profile");

}  // namespace sdk
