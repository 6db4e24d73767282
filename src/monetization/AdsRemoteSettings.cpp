/*
 * Turns the JSON text into a settings record in one streaming pass. FromJson hands a RecordReader
 * to the parser, whose events move a depth counter and a pointer to the field awaiting its value.
 * Only values directly inside the top-level object reach the record; deeper ones just pass by. A
 * handler that returns false stops the parse, which happens when the top level is not an object or
 * the text is malformed, while a bad field value costs only a warning.
 */
#include "monetization/AdsRemoteSettings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace coinlume {
namespace {

// One row per field: exactly one of the two member pointers is set, and which one decides the
// accepted type.
struct Field {
    std::string_view name;
    bool AdsRemoteSettings::*flag = nullptr;
    int AdsRemoteSettings::*number = nullptr;
};

// Names match keys exactly, including case. A new setting needs a row here, a larger array size
// and a copy line in ApplyRemote.
constexpr std::array<Field, 14> kFields{{
    {"ShowInternetPopup", &AdsRemoteSettings::ShowInternetPopup},
    {"ShowAllAds", &AdsRemoteSettings::ShowAllAds},
    {"UseAdmobSDK", &AdsRemoteSettings::UseAdmobSDK},
    {"UseAdmobAppopen", &AdsRemoteSettings::UseAdmobAppopen},
    {"UseMaxAppopen", &AdsRemoteSettings::UseMaxAppopen},
    {"UseAdmobCollapsible", &AdsRemoteSettings::UseAdmobCollapsible},
    {"DisableMaxOn2GBDevices", &AdsRemoteSettings::DisableMaxOn2GBDevices},
    {"NextInterstitialDelay", nullptr, &AdsRemoteSettings::NextInterstitialDelay},
    {"BannerRefreshRate", nullptr, &AdsRemoteSettings::BannerRefreshRate},
    {"MRecRefreshRate", nullptr, &AdsRemoteSettings::MRecRefreshRate},
    {"HalfADCLOSE", &AdsRemoteSettings::HalfADCLOSE},
    {"BannerCLOSE", &AdsRemoteSettings::BannerCLOSE},
    {"RectBannerCLOSE", &AdsRemoteSettings::RectBannerCLOSE},
    {"GamePlayAd", &AdsRemoteSettings::GamePlayAd},
}};

constexpr size_t kMaxWarnings = 8;
constexpr size_t kMaxErrorChars = 160;

// Reads the record straight from the parser's events: no document is built, and members that are not
// fields (of any size or depth) are skipped as they stream past.
class RecordReader {
public:
    using json = nlohmann::json;

    explicit RecordReader(AdsRemoteSettings& record) : record_(record) {}

    bool null() { return Scalar("null"); }
    bool boolean(bool v) {
        // Outside the top level, Scalar rejects a bare true and ignores a nested one.
        if (!AtMember()) return Scalar("boolean");
        if (current_ && current_->flag) {
            record_.*(current_->flag) = v;
            current_ = nullptr;
            return true;
        }
        return Scalar("boolean");
    }
    bool number_integer(json::number_integer_t v) { return Integer(static_cast<long double>(v), "integer"); }
    bool number_unsigned(json::number_unsigned_t v) {
        return Integer(static_cast<long double>(v), "integer");
    }
    bool number_float(json::number_float_t v, const json::string_t&) { return Integer(v, "number"); }
    bool string(json::string_t&) { return Scalar("string"); }
    bool binary(json::binary_t&) { return Scalar("binary"); }

    bool start_object(std::size_t) { return Open("object"); }
    bool start_array(std::size_t) { return Open("array"); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& k) {
        // At depth 1 the key is a member of the outer object; the same name inside a nested object
        // is not looked up. An unknown key leaves current_ null, so its value is ignored.
        if (depth_ == 1) {
            current_ = nullptr;
            for (const Field& f : kFields)
                if (f.name == k) current_ = &f;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        if (what.size() > kMaxErrorChars) what = what.substr(0, kMaxErrorChars) + "...";
        error = "not valid JSON (at byte " + std::to_string(position) + "): " + what;
        return false;
    }

    std::string error;
    std::vector<std::string> warnings;
    size_t moreWarnings = 0;

private:
    bool AtMember() const { return depth_ == 1; }

    bool NotAnObject() {
        error = "not a JSON object";
        return false;
    }
    bool Scalar(const char* kind) {
        if (depth_ == 0) return NotAnObject();
        if (AtMember() && current_) WrongType(kind);
        return true;
    }
    // Whole values in the int range are stored whatever their notation: 30 and 30.0 both give 30,
    // while 30.5 fails the trunc test and 2147483648 the range test. The range test comes before
    // the cast, since converting an out-of-range value would be undefined.
    bool Integer(long double v, const char* kind) {
        if (depth_ == 0) return NotAnObject();
        if (!AtMember() || !current_) return true;
        if (current_->number && std::isfinite(v) && v == std::trunc(v) &&
            v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            record_.*(current_->number) = static_cast<int>(v);
            current_ = nullptr;
            return true;
        }
        WrongType(kind);
        return true;
    }
    // A container in place of a field value warns once, before the depth grows: {"ShowAllAds":
    // {"x": true}} warns at depth 1, then x arrives at depth 2 and is ignored.
    bool Open(const char* kind) {
        if (depth_ == 0 && opened_) return NotAnObject();
        if (depth_ == 0 && std::string_view(kind) != "object") return NotAnObject();
        if (AtMember() && current_) WrongType(kind);
        opened_ = true;
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        current_ = nullptr;
        return true;
    }
    // `found` names what came instead: "string", "null", "object", "number"...
    void WrongType(const char* found) {
        // Ten bad values give eight stored lines and a moreWarnings of 2, so repeated keys cannot
        // grow the list without end.
        if (warnings.size() < kMaxWarnings) {
            const char* expected = current_->flag ? "a boolean" : "a whole number in the int range";
            warnings.push_back(fmt::format("member \"{}\" is not {} (found: {}); the field keeps its default",
                                           current_->name, expected, found));
        } else {
            ++moreWarnings;
        }
        current_ = nullptr;
    }

    AdsRemoteSettings& record_;
    const Field* current_ = nullptr;  // the field whose value comes next
    size_t depth_ = 0;
    bool opened_ = false;
};

}  // namespace

ParsedAdsSettings AdsRemoteSettings::FromJson(std::string_view text) {
    ParsedAdsSettings out;
    AdsRemoteSettings record;
    RecordReader reader(record);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    if (!ok) {
        out.error = reader.error.empty() ? "not valid JSON" : reader.error;
        return out;
    }
    for (const std::string& w : reader.warnings) engine::Log::Warning("{}: {}", RemoteKey, w);
    if (reader.moreWarnings > 0)
        engine::Log::Warning("{}: {} more members of the wrong type were ignored", RemoteKey,
                             reader.moreWarnings);
    // Set only after a complete parse, so fields read before an error never leave this function.
    out.record = record;
    return out;
}

}  // namespace coinlume
