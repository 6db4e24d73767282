// Strict settings: a typo in a remote-config record or an ads profile is named with the nearest
// known key, single settings are type-checked and laid over the file's record.
#include "sim/SettingsCheck.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "monetization/AdsRemoteSettings.h"
#include "sdk/common/AdsProfile.h"

namespace {

using nlohmann::json;

// Each row's text goes to one of the two checkers and the whole list of problems is compared, so
// their order and exact wording count. An empty list means the text is accepted.
TEST(SettingsCheckTest, UnknownKeysAreNamedWithTheNearestKnownOne) {
    struct Case {
        const char* what;
        std::string text;
        bool profile;
        std::vector<std::string> problems;
    };
    // Remote-config problems name the key alone, while profile problems carry the dotted path to
    // it, with [] for an entry of an array. Keys are case-sensitive, so showallads is unknown
    // though its suggestion differs only in case. A key with nothing close enough, such as Colour,
    // gets no suggestion.
    const Case cases[] = {
        {"the typo",
         R"({"AdsSettings": "{\"NextInterstitalDelay\": 8}"})",
         false,
         {"NextInterstitalDelay: unknown; did you mean NextInterstitialDelay?"}},
        {"a sound record",
         R"({"AdsSettings": "{\"NextInterstitialDelay\": 8, \"ShowAllAds\": false}"})",
         false,
         {}},
        {"case only",
         R"({"AdsSettings": "{\"showallads\": true}"})",
         false,
         {"showallads: unknown; did you mean ShowAllAds?"}},
        {"nothing near", R"({"Colour": "red"})", false, {"Colour: unknown"}},
        {"a remote key",
         R"({"AdSettings": "{}"})",
         false,
         {"AdSettings: unknown; did you mean AdsSettings?"}},
        {"wrong types",
         R"({"AdsSettings": "{\"ShowAllAds\": 1, \"NextInterstitialDelay\": 2.5}"})",
         false,
         {"ShowAllAds: must be true or false", "NextInterstitialDelay: must be a whole number"}},
        {"a record that is no object",
         R"({"AdsSettings": "[1]"})",
         false,
         {"AdsSettings: must be the text of a JSON object"}},
        {"profile format key",
         R"({"max": {"formats": {"interstitial": {"fillRtae": 0.5}}}})",
         true,
         {"max.formats.interstitial.fillRtae: unknown; did you mean fillRate?"}},
        {"profile format name",
         R"({"gma": {"formats": {"rewardd": {}}}})",
         true,
         {"gma.formats.rewardd: unknown; did you mean rewarded?"}},
        {"profile top and consent",
         R"({"consnet": {}, "consent": {"inEEA": true}})",
         true,
         {"consnet: unknown; did you mean consent?", "consent.inEEA: unknown; did you mean inEea?"}},
        {"offline window",
         R"({"connection": {"offline": [{"from": 1, "untill": 2}]}})",
         true,
         {"connection.offline[].untill: unknown"}},
    };
    for (const Case& c : cases) {
        // Names the row in any failure below, as all rows share the same check.
        SCOPED_TRACE(c.what);
        std::vector<std::string> got =
            c.profile ? sim::CheckAdsProfileText(c.text) : sim::CheckRemoteConfigText(c.text);
        EXPECT_EQ(got, c.problems);
    }
}

// The strict key lists follow what the game reads: every key they know is one the game's own
// readers accept without a warning, and every field of the record is known.
TEST(SettingsCheckTest, KnownKeysAreTheGamesOwn) {
    // The value's type is chosen from the name: one holding "Delay" or "Rate" gets the number 7,
    // any other gets true. MRecRefreshRate becomes 7 and GamePlayAd becomes true. A numeric
    // setting named otherwise would get the wrong type here and need its own case.
    json record = json::object();
    for (const std::string& name : sim::AdsSettingNames())
        record[name] = name.find("Delay") != std::string::npos || name.find("Rate") != std::string::npos
                           ? json(7)
                           : json(true);
    coinlume::ParsedAdsSettings parsed = coinlume::AdsRemoteSettings::FromJson(record.dump());
    // The fields are read through parsed.record below, so an absent record has to end the test.
    ASSERT_TRUE(parsed.record);
    // Checking the values as well shows that the names reach the record's fields and are not
    // merely accepted.
    EXPECT_EQ(parsed.record->NextInterstitialDelay, 7);
    EXPECT_EQ(parsed.record->MRecRefreshRate, 7);
    EXPECT_TRUE(parsed.record->GamePlayAd);
    // Pins the size of the list: adding or removing a setting means changing this number too.
    EXPECT_EQ(sim::AdsSettingNames().size(), 14u);
    // A profile with every key the check knows parses with no "unknown key" warning.
    const std::string everything = R"({
      "max": {"seed": 1, "networks": ["A"], "initLatencySeconds": 1, "loadLatencySeconds": 1,
              "loadLatencyJitterSeconds": 0, "refreshIntervalSeconds": 10, "showDurationSeconds": 5,
              "currencyCode": "USD", "isTablet": false, "initNeverCompletes": false,
              "collapsibleAnsweredPlain": false,
              "formats": {"banner": {}, "mrec": {}, "rewarded": {}, "appOpen": {},
                          "interstitial": {"fillRate": 1, "revenue": 0.01, "loadErrors": 0, "noFillStreak": 0,
                                           "displayFailures": 0, "neverReportsBack": 0, "ecpm": {"A": 9},
                                           "frequencyDecay": 0.9, "floorEcpm": 1}}},
      "consent": {"inEea": false, "userAccepts": true, "userAnswerDelaySeconds": 1, "updateLatencySeconds": 0.1,
                  "formLoadLatencySeconds": 0.1, "updateNeverCompletes": false, "updateErrorMessage": "",
                  "formErrorMessage": "", "deviceHashedId": "x"},
      "connection": {"offline": [{"from": 1, "to": 2}]}})";
    // First the strict check must know each key in the text; then the game's own parser reads the
    // same text, so the two can't drift apart over these keys.
    EXPECT_TRUE(sim::CheckAdsProfileText(everything).empty());
    // The capture has to exist before the profile is parsed, or the parser's warnings would be
    // missed.
    engine::LogCapture capture;
    sdk::AdsProfile profile = sdk::ParseAdsProfile(everything);
    // Only unknown keys matter here; any other line the parser logs is let through.
    for (const engine::LogLine& line : capture.Lines())
        EXPECT_EQ(line.text.find("unknown key"), std::string::npos) << line.text;
    EXPECT_DOUBLE_EQ(profile.max.format(sdk::AdFormat::Interstitial).frequencyDecay, 0.9);
    // The ecpm object in the text has the single entry "A", so one network is expected.
    ASSERT_EQ(profile.max.format(sdk::AdFormat::Interstitial).ecpmByNetwork.size(), 1u);
}

TEST(SettingsCheckTest, SingleSettingsAreCheckedAndLaidOverTheRecord) {
    // An accepted row gives the value as JSON text and leaves why empty. A refused row gives a
    // fragment that the reason must contain, not the whole message.
    struct Case {
        const char* text;
        const char* json;  // null: refused
        const char* why;
    };
    // A value must fit its setting as well as look right: 99999999999 is all digits, yet it is
    // refused in the same words as 3s.
    const Case cases[] = {
        {"NextInterstitialDelay=30", "30", ""},
        {"ShowAllAds=false", "false", ""},
        {"NextInterstitalDelay=30", nullptr,
         "NextInterstitalDelay: unknown; did you mean NextInterstitialDelay?"},
        {"ShowAllAds=no", nullptr, "ShowAllAds: 'no' is not true or false"},
        {"NextInterstitialDelay=3s", nullptr, "NextInterstitialDelay: '3s' is not a whole number"},
        {"NextInterstitialDelay=99999999999", nullptr, "is not a whole number"},
        {"NextInterstitialDelay", nullptr, "is not KEY=VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        std::optional<sim::AdsSettingValue> v = sim::ParseAdsSetting(c.text, why);
        // Must stop on a mismatch: the branch below compares v->json with c.json, which is null
        // for a refused row and can't be compared as a string.
        ASSERT_EQ(v.has_value(), c.json != nullptr) << why;
        if (v)
            EXPECT_EQ(v->json, c.json);
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // The override wins over the record, so the delay goes from 8 to 30, while BannerCLOSE and the
    // unrelated intvalue must come through unchanged.
    std::string merged = sim::MergeAdsSettings(
        R"({"intvalue": "4", "AdsSettings": "{\"BannerCLOSE\": true, \"NextInterstitialDelay\": 8}"})",
        {{"NextInterstitialDelay", "30"}});
    json doc = json::parse(merged);
    EXPECT_EQ(doc["intvalue"], "4");
    // A second parse is needed because AdsSettings holds its object as text. Comparing parsed
    // objects keeps key order and spacing out of the result.
    json record = json::parse(doc["AdsSettings"].get<std::string>());
    EXPECT_EQ(record, json::parse(R"({"BannerCLOSE": true, "NextInterstitialDelay": 30})"));
    // With an empty record there is nothing to lay the setting over, and the result is a new
    // document holding just that setting.
    EXPECT_EQ(json::parse(json::parse(sim::MergeAdsSettings("", {{"ShowAllAds", "false"}}))["AdsSettings"]
                              .get<std::string>()),
              json::parse(R"({"ShowAllAds": false})"));
}

}  // namespace
