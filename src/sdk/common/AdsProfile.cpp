/*
 * Builds an ads profile from JSON by starting with built-in defaults and overwriting only the
 * fields the document gives in a usable form. Errors are handled at two levels: a document that
 * cannot be read or parsed is given up as a whole with a reason, while a bad field inside a good
 * document costs just a warning. Each section is read through a FieldReader, which also remembers
 * the keys asked for so that leftovers can be reported. Network and consent sections are then
 * sanitized; offline windows are checked one by one as they are read.
 */
#include "sdk/common/AdsProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

namespace sdk {

// Revenue is per impression, so without an eCPM table an interstitial at 0.008 is priced as an
// eCPM of 8.
AdNetworkProfile DefaultGmaProfile() {
    AdNetworkProfile p;
    p.networks = {"AdMob"};
    p.initLatencySeconds = 0.5;
    p.loadLatencySeconds = 1.0;
    p.loadLatencyJitterSeconds = 0.5;
    p.refreshIntervalSeconds = 60.0;
    p.showDurationSeconds = 5.0;
    p.format(AdFormat::Banner).revenue = 0.0004;
    p.format(AdFormat::MRec).revenue = 0.0012;
    p.format(AdFormat::Interstitial).revenue = 0.008;
    p.format(AdFormat::Rewarded).revenue = 0.015;
    p.format(AdFormat::AppOpen).revenue = 0.006;
    return p;
}

AdNetworkProfile DefaultMaxProfile() {
    AdNetworkProfile p;
    p.networks = {"AppLovin", "Google AdMob", "Unity Ads", "Mintegral"};
    p.initLatencySeconds = 1.0;
    p.loadLatencySeconds = 1.0;
    p.loadLatencyJitterSeconds = 0.5;
    p.refreshIntervalSeconds = 10.0;
    p.showDurationSeconds = 5.0;
    p.format(AdFormat::Banner).revenue = 0.0005;
    p.format(AdFormat::MRec).revenue = 0.0015;
    p.format(AdFormat::Interstitial).revenue = 0.01;
    p.format(AdFormat::Rewarded).revenue = 0.02;
    p.format(AdFormat::AppOpen).revenue = 0.007;
    return p;
}

AdsProfile DefaultAdsProfile() {
    // Filled by position, and the two network profiles share a type: swapping them would still
    // compile and would exchange the settings of the two SDKs.
    return AdsProfile{DefaultGmaProfile(), DefaultMaxProfile(), ConsentProfile{}, {}};
}

void Sanitize(ConsentProfile& p) {
    const ConsentProfile defaults;
    auto fix = [](double& v, double fallback, std::string_view field) {
        if (std::isfinite(v) && v >= 0.0) return;
        engine::Log::Warning("consent profile: {} = {} is not a duration; using {}", field, v, fallback);
        v = fallback;
    };
    fix(p.updateLatencySeconds, defaults.updateLatencySeconds, "updateLatencySeconds");
    fix(p.formLoadLatencySeconds, defaults.formLoadLatencySeconds, "formLoadLatencySeconds");
    // Only non-finite values are replaced here; unlike the two latencies, a negative delay is kept
    // as it is.
    if (!std::isfinite(p.userAnswerDelaySeconds)) {
        engine::Log::Warning("consent profile: userAnswerDelaySeconds is not a number; using {}",
                             defaults.userAnswerDelaySeconds);
        p.userAnswerDelaySeconds = defaults.userAnswerDelaySeconds;
    }
}

namespace {

using nlohmann::json;

// Reads the fields of one JSON object, warning about wrong types and unknown keys.
class FieldReader {
public:
    // Holds a reference to the JSON object, not a copy, so the document must outlive the reader.
    // The `where` text starts every warning.
    FieldReader(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    // The pattern of all the field readers: an absent key leaves `out` alone silently, a wrong
    // type leaves it alone with a warning. The type is tested before get(), which throws on a
    // mismatch, and the readers run outside the try block in ParseDocument. Whole numbers are
    // accepted here too.
    void Double(const char* key, double& out) {
        if (const json* v = Find(key)) {
            if (v->is_number())
                out = v->get<double>();
            else
                Wrong(key, "a number");
        }
    }
    void Int(const char* key, int& out) {
        if (const json* v = Find(key)) {
            // The range is compared as long long before narrowing, so 3000000000 is refused and
            // not wrapped. 2.0 is refused as well, because it parses as a floating-point number.
            // Negative counts pass and are left to Sanitize.
            if (v->is_number_integer() && v->get<long long>() >= INT32_MIN &&
                v->get<long long>() <= INT32_MAX)
                out = v->get<int>();
            else
                Wrong(key, "a whole number");
        }
    }
    void Seed(const char* key, std::optional<std::uint64_t>& out) {
        if (const json* v = Find(key)) {
            // The parser stores non-negative whole numbers as unsigned, so seeds may use the full
            // 64 bits, while -1 and 1.5 are refused.
            if (v->is_number_unsigned())
                out = v->get<std::uint64_t>();
            else
                Wrong(key, "a non-negative whole number");
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Wrong(key, "true or false");
        }
    }
    void String(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Wrong(key, "a string");
        }
    }
    void Strings(const char* key, std::vector<std::string>& out) {
        if (const json* v = Find(key)) {
            bool ok = v->is_array();
            // One element of another type rejects the whole array. An empty array is valid and
            // replaces the default list with an empty one.
            if (ok)
                for (const json& e : *v) ok = ok && e.is_string();
            if (ok)
                out = v->get<std::vector<std::string>>();
            else
                Wrong(key, "an array of strings");
        }
    }
    // {"network": eCPM, ...}: non-negative numbers.
    void EcpmTable(const char* key, std::vector<std::pair<std::string, double>>& out) {
        const json* v = Find(key);
        if (!v) return;
        // The eCPM range is checked here because Sanitize does not look at this table. A single
        // bad entry keeps the old table whole, so it is never half replaced.
        bool ok = v->is_object();
        if (ok)
            for (const auto& [name, value] : v->items())
                ok = ok && value.is_number() && value.get<double>() >= 0;
        if (!ok) {
            Wrong(key, "an object of network names to eCPMs of 0 or more");
            return;
        }
        // The document's table replaces the earlier one and is not merged with it; an empty object
        // clears it.
        out.clear();
        for (const auto& [name, value] : v->items()) out.emplace_back(name, value.get<double>());
    }
    // Null means either absent or of the wrong type, the latter already warned about, so callers
    // simply skip the section. Otherwise the pointer leads into the document being read.
    const json* Array(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_array()) {
            Wrong(key, "an array");
            return nullptr;
        }
        return v;
    }
    const json* Object(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_object()) {
            Wrong(key, "an object");
            return nullptr;
        }
        return v;
    }
    // Warns about every key that no reader asked for.
    void WarnUnknown() const {
        // Must come after all the reads, since any key not yet asked for counts as unknown.
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
                engine::Log::Warning("{}: unknown key {:?} ignored", where_, it.key());
    }
    const std::string& where() const { return where_; }

private:
    const json* Find(const char* key) {
        // Noted before the lookup, whether or not the key exists, so a known key with a wrong type
        // gets its type warning and no second one as unknown.
        seen_.emplace_back(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void Wrong(const char* key, const char* expected) const {
        // "The default" is whatever the caller had in the field beforehand, which for a network is
        // the SDK's own default: a MAX refresh interval given as a string stays at 10.
        engine::Log::Warning("{}: \"{}\" must be {}; keeping the default", where_, key, expected);
    }

    const json& object_;
    std::string where_;
    std::vector<std::string> seen_;
};

// Leaves ranges unchecked; ReadNetwork sanitizes all the formats together once they have been
// read.
void ReadFormat(const json& object, const std::string& where, FormatProfile& fp) {
    FieldReader r(object, where);
    r.Double("fillRate", fp.fillRate);
    r.Double("revenue", fp.revenue);
    r.Int("loadErrors", fp.loadErrors);
    r.Int("noFillStreak", fp.noFillStreak);
    r.Int("displayFailures", fp.displayFailures);
    r.Int("neverReportsBack", fp.neverReportsBack);
    r.EcpmTable("ecpm", fp.ecpmByNetwork);
    r.Double("frequencyDecay", fp.frequencyDecay);
    r.Double("floorEcpm", fp.floorEcpm);
    r.WarnUnknown();
}

void ReadNetwork(const json& object, const std::string& where, std::string_view sdkName,
                 AdNetworkProfile& p) {
    FieldReader r(object, where);
    r.Seed("seed", p.seed);
    r.Strings("networks", p.networks);
    r.Double("initLatencySeconds", p.initLatencySeconds);
    r.Double("loadLatencySeconds", p.loadLatencySeconds);
    r.Double("loadLatencyJitterSeconds", p.loadLatencyJitterSeconds);
    r.Double("refreshIntervalSeconds", p.refreshIntervalSeconds);
    r.Double("showDurationSeconds", p.showDurationSeconds);
    r.Double("closeButtonDelaySeconds", p.closeButtonDelaySeconds);
    r.String("currencyCode", p.currencyCode);
    r.Bool("isTablet", p.isTablet);
    r.Bool("initNeverCompletes", p.initNeverCompletes);
    r.Bool("collapsibleAnsweredPlain", p.collapsibleAnsweredPlain);
    if (const json* formats = r.Object("formats")) {
        FieldReader fr(*formats, where + ".formats");
        for (AdFormat f : kAllAdFormats) {
            std::string key(FormatKey(f));
            // The path grows with the nesting, so a warning can name "gma.formats.banner" as its
            // place. A format that is absent keeps its defaults.
            if (const json* fo = fr.Object(key.c_str())) ReadFormat(*fo, fr.where() + "." + key, p.format(f));
        }
        // The loop has asked for every format, present or not, so only names that are no format
        // are reported.
        fr.WarnUnknown();
    }
    r.WarnUnknown();
    // Comes last so that it sees the final mix of defaults and document values. A number of the
    // right type but out of range, such as a negative latency, is caught only here.
    Sanitize(p, sdkName);
}

void ReadConsent(const json& object, const std::string& where, ConsentProfile& p) {
    FieldReader r(object, where);
    r.Bool("inEea", p.inEea);
    r.Bool("userAccepts", p.userAccepts);
    r.Double("userAnswerDelaySeconds", p.userAnswerDelaySeconds);
    r.Double("updateLatencySeconds", p.updateLatencySeconds);
    r.Double("formLoadLatencySeconds", p.formLoadLatencySeconds);
    r.Bool("updateNeverCompletes", p.updateNeverCompletes);
    r.String("updateErrorMessage", p.updateErrorMessage);
    r.String("formErrorMessage", p.formErrorMessage);
    r.String("deviceHashedId", p.deviceHashedId);
    r.WarnUnknown();
    Sanitize(p);
}

// "offline": [{"from": 60, "to": 90}, {"from": 300}]. A window that is not an object with a
// non-negative "from" and, when given, a "to" after it, is left out with a warning.
void ReadConnection(const json& object, const std::string& where, std::vector<OfflineWindow>& out) {
    FieldReader r(object, where);
    if (const json* windows = r.Array("offline")) {
        for (const json& w : *windows) {
            OfflineWindow window;
            // The order of the tests matters: contains() must come before the const operator[],
            // which may not be used with a missing key, and is_number() before get().
            bool ok = w.is_object() && w.contains("from") && w["from"].is_number() &&
                      w["from"].get<double>() >= 0.0;
            if (ok) window.from = w["from"].get<double>();
            if (ok && w.contains("to")) {
                // The end must be strictly later, so 60 to 60 is left out, as is a window whose
                // "to" is not a number. Without a "to", the window keeps its initial end.
                ok = w["to"].is_number() && w["to"].get<double>() > window.from;
                if (ok) window.to = w["to"].get<double>();
            }
            if (ok)
                out.push_back(window);
            else
                engine::Log::Warning(
                    "{}: offline window {} is not {{\"from\": s, \"to\": a later s}}; left out", where,
                    w.dump());
        }
    }
    r.WarnUnknown();
}

}  // namespace

namespace {

// The profile of a JSON document, or none with `reason` when the document is not a JSON object.
std::optional<AdsProfile> ParseDocument(std::string_view text, std::string_view source, std::string& reason) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // parse errors, and numbers too large for a double
        reason = fmt::format("not valid JSON ({})", e.what());
        return std::nullopt;
    }
    // Valid JSON such as [] or 5 stops here, because FieldReader looks fields up by key.
    if (!root.is_object()) {
        reason = "the top level must be a JSON object";
        return std::nullopt;
    }
    // Starting from the defaults means a document only needs what it changes: {} gives exactly the
    // default profile.
    AdsProfile profile = DefaultAdsProfile();
    FieldReader r(root, std::string(source));
    if (const json* gma = r.Object("gma"))
        ReadNetwork(*gma, fmt::format("{}: gma", source), "AdMob", profile.gma);
    if (const json* max = r.Object("max"))
        ReadNetwork(*max, fmt::format("{}: max", source), "MAX", profile.max);
    if (const json* consent = r.Object("consent"))
        ReadConsent(*consent, fmt::format("{}: consent", source), profile.consent);
    if (const json* connection = r.Object("connection"))
        ReadConnection(*connection, fmt::format("{}: connection", source), profile.offline);
    r.WarnUnknown();
    return profile;
}

}  // namespace

// Always returns a usable profile. Empty text is not valid JSON, so it too ends in the logged
// error and the defaults.
AdsProfile ParseAdsProfile(std::string_view text, std::string_view source) {
    std::string reason;
    if (std::optional<AdsProfile> profile = ParseDocument(text, source, reason)) return *profile;
    engine::Log::Error("{}: {}; using the default ad profiles", source, reason);
    return DefaultAdsProfile();
}

// Leaves the fallback to the caller: on failure it logs nothing about it and returns none with
// `reason`. The reason does not include the path, so the caller should add it.
std::optional<AdsProfile> ReadAdsProfileFile(const std::string& path, std::string& reason) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // A directory is turned away even where a stream on it would open. The error_code overload
    // makes a missing path a plain false and not an exception.
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        reason = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        reason = "cannot be read";
        return std::nullopt;
    }
    // An empty file gets this far and fails as invalid JSON. Field warnings carry the path through
    // the source name built here.
    return ParseDocument(text.str(), fmt::format("ads profile {}", path), reason);
}

// The variant for callers that must go on regardless: an unreadable file and a broken document
// both end in one error line and the defaults.
AdsProfile LoadAdsProfile(const std::string& path) {
    std::string reason;
    if (std::optional<AdsProfile> profile = ReadAdsProfileFile(path, reason)) return *profile;
    engine::Log::Error("ads profile {}: {}; using the default ad profiles", path, reason);
    return DefaultAdsProfile();
}

}  // namespace sdk
