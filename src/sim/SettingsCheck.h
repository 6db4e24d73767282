#pragma once
// Strict reading of the files and values that set up a simulated session. The game itself reads
// remote-config records and ads profiles leniently (an unknown key is a warning and the default
// stays), which is right on a phone but wrong in a pacing study: a typo would silently run the
// default. The simulator checks everything first and refuses a run whose settings it cannot honour.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The known name nearest to `name` (edit distance, case-insensitive), or empty when none is close.
std::string NearestName(std::string_view name, const std::vector<std::string>& known);
// "X: unknown; did you mean Y?" or "X: unknown" when nothing is near.
std::string UnknownKeyMessage(std::string_view key, const std::vector<std::string>& known);

// The fields of the "AdsSettings" record, in declaration order.
const std::vector<std::string>& AdsSettingNames();

// Every problem of a remote-config file (unknown keys at the top or inside "AdsSettings", a record
// that is not a JSON object, a field of the wrong type); empty when the file is sound. An unreadable
// file is left to the game's own loader, which refuses it with its reason.
std::vector<std::string> CheckRemoteConfigText(std::string_view text);
// The same for an ads profile (every nesting level).
std::vector<std::string> CheckAdsProfileText(std::string_view text);
// Reads the file; none when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

// "KEY=VALUE" for one AdsSettings field; the value as JSON text ("true", "30"), or none with `why`.
struct AdsSettingValue {
    std::string key, json;
};
std::optional<AdsSettingValue> ParseAdsSetting(std::string_view text, std::string& why);

// A remote-config document: the file's values (or none) with the single settings laid over its
// "AdsSettings" record. The text of a JSON object of keys to strings, as the game's loader reads it.
std::string MergeAdsSettings(std::string_view remoteConfigText, const std::vector<AdsSettingValue>& settings);

}  // namespace sim
