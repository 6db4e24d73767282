/*
 * Checks hand-written ad settings before they are used and explains what is wrong with them.
 * Remote configs and ads profiles are parsed without exceptions, and their keys are compared with
 * fixed lists of known names; a key that is not listed becomes a message, with the nearest known
 * name if one is close enough. Single KEY=VALUE settings go through ParseAdsSetting, whose results
 * MergeAdsSettings writes into a remote config. The table in AdsFields serves both paths, so a
 * setting has the same name and type in each.
 */
#include "sim/SettingsCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sim {
namespace {

using nlohmann::json;

enum class Kind { Bool, Int };

// The record's fields and their types (what AdsRemoteSettings reads).
const std::vector<std::pair<std::string, Kind>>& AdsFields() {
    // A setting added here is at once known to the record check, the KEY=VALUE parser and the name
    // suggestions. The order is also the order of AdsSettingNames, and between equally near names
    // the earlier one is suggested.
    static const std::vector<std::pair<std::string, Kind>> fields = {{"ShowInternetPopup", Kind::Bool},
                                                                     {"ShowAllAds", Kind::Bool},
                                                                     {"UseAdmobSDK", Kind::Bool},
                                                                     {"UseAdmobAppopen", Kind::Bool},
                                                                     {"UseMaxAppopen", Kind::Bool},
                                                                     {"UseAdmobCollapsible", Kind::Bool},
                                                                     {"DisableMaxOn2GBDevices", Kind::Bool},
                                                                     {"NextInterstitialDelay", Kind::Int},
                                                                     {"BannerRefreshRate", Kind::Int},
                                                                     {"MRecRefreshRate", Kind::Int},
                                                                     {"HalfADCLOSE", Kind::Bool},
                                                                     {"BannerCLOSE", Kind::Bool},
                                                                     {"RectBannerCLOSE", Kind::Bool},
                                                                     {"GamePlayAd", Kind::Bool}};
    return fields;
}

// The remote keys the game looks up.
const std::vector<std::string> kRemoteKeys = {"AdsSettings", "floatvalue", "intvalue", "booleanvalue",
                                              "stringvalue"};

// These lists hold the exact spellings accepted at each level of an ads profile; a key missing
// from its list is reported as unknown, so a new profile key must be added here too.
const std::vector<std::string> kProfileTop = {"gma", "max", "consent", "connection"};
const std::vector<std::string> kNetworkKeys = {"seed",
                                               "networks",
                                               "initLatencySeconds",
                                               "loadLatencySeconds",
                                               "loadLatencyJitterSeconds",
                                               "refreshIntervalSeconds",
                                               "showDurationSeconds",
                                               "currencyCode",
                                               "isTablet",
                                               "initNeverCompletes",
                                               "collapsibleAnsweredPlain",
                                               "formats"};
const std::vector<std::string> kFormatNames = {"banner", "mrec", "interstitial", "rewarded", "appOpen"};
const std::vector<std::string> kFormatKeys = {"fillRate",     "revenue",         "loadErrors",
                                              "noFillStreak", "displayFailures", "neverReportsBack",
                                              "ecpm",         "frequencyDecay",  "floorEcpm"};
const std::vector<std::string> kConsentKeys = {"inEea",
                                               "userAccepts",
                                               "userAnswerDelaySeconds",
                                               "updateLatencySeconds",
                                               "formLoadLatencySeconds",
                                               "updateNeverCompletes",
                                               "updateErrorMessage",
                                               "formErrorMessage",
                                               "deviceHashedId"};
const std::vector<std::string> kConnectionKeys = {"offline"};
const std::vector<std::string> kWindowKeys = {"from", "to"};

// Edit distance that ignores case: the least number of inserted, dropped or replaced characters
// that turns a into b. A single row is enough, because after round i row[j] holds the distance
// between the first i characters of a and the first j of b. "ShowAllAd" and "ShowAllAds" are 1
// apart, "fillrate" and "fillRate" 0.
size_t Distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Kept before it is overwritten, since the next column needs the previous round's
            // value as its diagonal.
            size_t above = row[j];
            // tolower is undefined for negative values, which a plain char can hold for non-ASCII
            // text, hence the casts.
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The prefix tells where the key stands, as in "gma.formats.banner.fillrate: unknown; did you mean
// fillRate?". The caller must have made sure that the value is a JSON object.
void CheckKeys(const json& object, const std::vector<std::string>& known, const std::string& where,
               std::vector<std::string>& problems) {
    for (const auto& [key, value] : object.items()) {
        (void)value;
        if (std::find(known.begin(), known.end(), key) == known.end())
            problems.push_back(where + UnknownKeyMessage(key, known));
    }
}

// Absent settings are no problem, since a record may name just some of them. Unknown keys are
// reported first, then wrong types.
void CheckAdsRecord(const json& record, std::vector<std::string>& problems) {
    std::vector<std::string> names = AdsSettingNames();
    CheckKeys(record, names, "", problems);
    for (const auto& [name, kind] : AdsFields()) {
        auto it = record.find(name);
        if (it == record.end()) continue;
        // is_number has to come first, because reading a string as a double throws. For a whole
        // number 30 and 30.0 pass, while 30.5 and the string "30" do not.
        bool ok = kind == Kind::Bool ? it->is_boolean()
                                     : it->is_number() && it->get<double>() == std::floor(it->get<double>());
        if (!ok)
            problems.push_back(
                fmt::format("{}: must be {}", name, kind == Kind::Bool ? "true or false" : "a whole number"));
    }
}

}  // namespace

// Returns an empty string when nothing is near enough. A difference in case alone has distance 0,
// so the correctly spelled name wins.
std::string NearestName(std::string_view name, const std::vector<std::string>& known) {
    std::string best;
    // The comparison below is strict, so the 1 added here makes the limit itself acceptable: a
    // name of 6 letters may be up to 3 edits away, one of 18 letters up to 18 / 3 = 6.
    size_t bestDistance = std::max<size_t>(3, name.size() / 3) + 1;  // farther than this is no typo
    for (const std::string& k : known) {
        size_t d = Distance(name, k);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

std::string UnknownKeyMessage(std::string_view key, const std::vector<std::string>& known) {
    std::string nearest = NearestName(key, known);
    if (nearest.empty()) return fmt::format("{}: unknown", key);
    return fmt::format("{}: unknown; did you mean {}?", key, nearest);
}

// Built once from the table on the first call; the reference stays valid for the rest of the
// program.
const std::vector<std::string>& AdsSettingNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& field : AdsFields()) out.push_back(field.first);
        return out;
    }();
    return names;
}

// Returns one message per problem, and an empty list when none was found. Text that does not parse
// as an object ends the check at once, since there are no keys to look at.
std::vector<std::string> CheckRemoteConfigText(std::string_view text) {
    std::vector<std::string> problems;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {"not a JSON object of keys to strings"};
    CheckKeys(doc, kRemoteKeys, "", problems);
    if (auto it = doc.find("AdsSettings"); it != doc.end()) {
        // The record is JSON inside a JSON string, so it is parsed a second time. Any other type
        // becomes a null value, which fails the object test below and gets the same message as
        // broken text.
        json record = it->is_string() ? json::parse(it->get<std::string>(), nullptr, false) : json();
        if (record.is_discarded() || !record.is_object())
            problems.push_back("AdsSettings: must be the text of a JSON object");
        else
            CheckAdsRecord(record, problems);
    }
    return problems;
}

// Looks at the names of keys, not at their values. A section that is absent or is not an object is
// passed over, and the others are still checked.
std::vector<std::string> CheckAdsProfileText(std::string_view text) {
    std::vector<std::string> problems;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {"not a JSON object"};
    CheckKeys(doc, kProfileTop, "", problems);
    for (const char* sdk : {"gma", "max"}) {
        auto network = doc.find(sdk);
        if (network == doc.end() || !network->is_object()) continue;
        CheckKeys(*network, kNetworkKeys, std::string(sdk) + ".", problems);
        auto formats = network->find("formats");
        if (formats == network->end() || !formats->is_object()) continue;
        CheckKeys(*formats, kFormatNames, std::string(sdk) + ".formats.", problems);
        for (const auto& [name, format] : formats->items())
            if (format.is_object())
                CheckKeys(format, kFormatKeys, fmt::format("{}.formats.{}.", sdk, name), problems);
    }
    if (auto consent = doc.find("consent"); consent != doc.end() && consent->is_object())
        CheckKeys(*consent, kConsentKeys, "consent.", problems);
    if (auto connection = doc.find("connection"); connection != doc.end() && connection->is_object()) {
        CheckKeys(*connection, kConnectionKeys, "connection.", problems);
        // Only the array form has keys to check, one object per window; any other value of offline
        // is left alone.
        if (auto offline = connection->find("offline"); offline != connection->end() && offline->is_array())
            for (const json& window : *offline)
                if (window.is_object()) CheckKeys(window, kWindowKeys, "connection.offline[].", problems);
    }
    return problems;
}

// Using the error code, a missing path or a directory gives no text and does not throw. An empty
// file gives an empty string, which callers can tell apart from a failure.
std::optional<std::string> ReadTextFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // Binary mode keeps the bytes as they are, without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Splits at the first equals sign, so any later one belongs to the value. The key must match in
// case as well, but a wrong case still gets the right name suggested.
std::optional<AdsSettingValue> ParseAdsSetting(std::string_view text, std::string& why) {
    size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        why = fmt::format("'{}' is not KEY=VALUE", text);
        return std::nullopt;
    }
    std::string key(text.substr(0, eq)), value(text.substr(eq + 1));
    auto field =
        std::find_if(AdsFields().begin(), AdsFields().end(), [&](const auto& f) { return f.first == key; });
    if (field == AdsFields().end()) {
        why = UnknownKeyMessage(key, AdsSettingNames());
        return std::nullopt;
    }
    if (field->second == Kind::Bool) {
        if (value != "true" && value != "false") {
            why = fmt::format("{}: '{}' is not true or false", key, value);
            return std::nullopt;
        }
        return AdsSettingValue{key, value};
    }
    char* end = nullptr;
    // An empty value never reaches strtoll, so end stays null then; the empty test on the next
    // line must come before end is read.
    long long n = value.empty() ? 0 : std::strtoll(value.c_str(), &end, 10);
    // Text left over after the digits, as in "12x" or "30.5", is refused. strtoll stops at the
    // limits of long long when a number is too big, and those lie outside the 32-bit range, so
    // such input fails here as well.
    if (value.empty() || *end != '\0' || n < INT32_MIN || n > INT32_MAX) {
        why = fmt::format("{}: '{}' is not a whole number", key, value);
        return std::nullopt;
    }
    // Written anew from the number, because JSON does not allow forms that strtoll accepts: "+5"
    // becomes "5" and "030" becomes "30".
    return AdsSettingValue{key, std::to_string(n)};
}

// Lays the given settings over those already in the config and keeps everything else: a record
// with ShowAllAds true, merged with NextInterstitialDelay 30, ends up with both. If a key is given
// twice, the later one wins.
std::string MergeAdsSettings(std::string_view remoteConfigText,
                             const std::vector<AdsSettingValue>& settings) {
    json doc = remoteConfigText.empty() ? json::object() : json::parse(remoteConfigText, nullptr, false);
    // Empty or unusable text counts as a config without keys, so the result is still a valid
    // object.
    if (doc.is_discarded() || !doc.is_object()) doc = json::object();
    json record = json::object();
    if (auto it = doc.find("AdsSettings"); it != doc.end() && it->is_string()) {
        json parsed = json::parse(it->get<std::string>(), nullptr, false);
        // A stored record that does not parse to an object is replaced by an empty one, and the
        // new settings go into that.
        if (parsed.is_object()) record = parsed;
    }
    // json::parse throws on bad text here, so each value must be valid JSON, as those from
    // ParseAdsSetting are.
    for (const AdsSettingValue& s : settings) record[s.key] = json::parse(s.json);
    // Dumped to text before it is stored, because the checks above expect AdsSettings to be a
    // string and not a nested object.
    doc["AdsSettings"] = record.dump();
    return doc.dump();
}

}  // namespace sim
