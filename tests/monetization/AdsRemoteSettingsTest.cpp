/*
 * Feeds JSON text to AdsRemoteSettings::FromJson and checks both outcomes: a record filled over
 * the defaults, or no record with a short error. A fault in one member costs that member alone and
 * a warning, while text that is not a JSON object costs the whole record. Several inputs are huge,
 * deeply nested or full of repeated mistakes, to hold the parser to bounded messages. LogCapture
 * objects gather the warnings, so each must exist before the parse whose lines it counts.
 */
#include "monetization/AdsRemoteSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"

namespace {

using coinlume::AdsRemoteSettings;

// Starts from a default record and applies one change, so an expected value names just the fields
// that should differ and follows the defaults if they move.
AdsRemoteSettings With(const std::function<void(AdsRemoteSettings&)>& change) {
    AdsRemoteSettings r;
    change(r);
    return r;
}

// One input with the whole record it should give. Comparing whole records also catches a field
// that changed though the text did not set it; warnings is the exact number of warning lines.
struct RecordCase {
    const char* name;
    std::string json;
    AdsRemoteSettings expected;
    size_t warnings;
};

TEST(AdsRemoteSettingsJson, FillsADefaultRecordFromTheMembersPresent) {
    const RecordCase cases[] = {
        {"one member", R"({"ShowAllAds":false})", With([](auto& r) { r.ShowAllAds = false; }), 0},
        {"empty object", "{}", AdsRemoteSettings{}, 0},
        {"any order, blanks", R"( { "HalfADCLOSE" : true , "ShowAllAds":true,"NextInterstitialDelay":30 } )",
         With([](auto& r) {
             r.NextInterstitialDelay = 30;
             r.HalfADCLOSE = true;
         }),
         0},
        {"every field",
         R"({"ShowInternetPopup":true,"ShowAllAds":false,"UseAdmobSDK":false,"UseAdmobAppopen":false,
            "UseMaxAppopen":false,"UseAdmobCollapsible":true,"DisableMaxOn2GBDevices":false,"NextInterstitialDelay":1,
            "BannerRefreshRate":2,"MRecRefreshRate":3,"HalfADCLOSE":true,"BannerCLOSE":true,"RectBannerCLOSE":true,
            "GamePlayAd":true})",
         With([](auto& r) {
             // Braces assign by position, so this list must follow the field order of
             // AdsRemoteSettings. The integers 1, 2 and 3 differ so that a mix-up among them
             // shows.
             r = {true, false, false, false, false, true, false, 1, 2, 3, true, true, true, true};
         }),
         0},
        {"unknown members of any shape",
         R"({"Foo":1,"Bar":{"ShowAllAds":false,"x":[1,{"y":null}]},"Baz":"s","GamePlayAd":true})",
         With([](auto& r) { r.GamePlayAd = true; }), 0},
        {"nested field names are not fields", R"({"inner":{"NextInterstitialDelay":99}})",
         AdsRemoteSettings{}, 0},
        {"duplicate member: the last wins", R"({"BannerRefreshRate":5,"BannerRefreshRate":7})",
         With([](auto& r) { r.BannerRefreshRate = 7; }), 0},
        {"integral numbers for integers", R"({"MRecRefreshRate":30.0,"BannerRefreshRate":-4})",
         With([](auto& r) {
             r.MRecRefreshRate = 30;
             // Negative values are taken as they are: -4 is stored without a warning.
             r.BannerRefreshRate = -4;
         }),
         0},
        {"wrong member types keep their defaults",
         R"({"ShowAllAds":"false","UseAdmobSDK":0,"NextInterstitialDelay":true,"BannerRefreshRate":2.5,
             "MRecRefreshRate":1e12,"GamePlayAd":null,"HalfADCLOSE":{"a":1},"RectBannerCLOSE":[true],
             "BannerCLOSE":true})",
         With([](auto& r) { r.BannerCLOSE = true; }), 8},
        {"integer beyond 32 bits", R"({"NextInterstitialDelay":4294967296})", AdsRemoteSettings{}, 1},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the warnings of earlier cases out of the count.
        engine::LogCapture log;
        auto parsed = AdsRemoteSettings::FromJson(c.json);
        // Stops here with the parser's reason, since the next line dereferences the record.
        ASSERT_TRUE(parsed.record) << parsed.error;
        EXPECT_EQ(*parsed.record, c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    }
}

TEST(AdsRemoteSettingsJson, TheDefaultsAreTheRecordsOwn) {
    AdsRemoteSettings r;
    EXPECT_EQ(r.NextInterstitialDelay, 10);
    EXPECT_TRUE(r.UseAdmobSDK);
    EXPECT_TRUE(r.DisableMaxOn2GBDevices);
    EXPECT_FALSE(r.GamePlayAd);
    // The key under which the settings are looked up is part of the contract, so renaming it fails
    // here.
    EXPECT_EQ(AdsRemoteSettings::RemoteKey, "AdsSettings");
}

TEST(AdsRemoteSettingsJson, TextThatIsNotAJsonObjectGivesNoRecordAndAShortReason) {
    // 1 << 20 is 1,048,576 characters, far beyond the 400 allowed for the error below.
    const std::string huge(1 << 20, 'x');
    const std::string cases[] = {
        "",
        "{",
        R"({"ShowAllAds":fal)",
        R"({"ShowAllAds":false,})",
        "{} {}",
        "[]",
        "5",
        R"("text")",
        "null",
        R"({"ShowAllAds" false})",
        R"({"Big":")" + huge,       // a 1 MB string cut off
        std::string(100'000, '['),  // deep nesting, never closed
        "{\"a\":\"\xff\"}",         // not UTF-8
    };
    for (const std::string& text : cases) {
        // Cut to 40 characters so that a failure does not print a megabyte of input.
        SCOPED_TRACE(text.substr(0, 40));
        auto parsed = AdsRemoteSettings::FromJson(text);
        EXPECT_FALSE(parsed.record);
        EXPECT_FALSE(parsed.error.empty());
        EXPECT_LT(parsed.error.size(), 400u);
    }
}

TEST(AdsRemoteSettingsJson, HugeAndDeepUnknownMembersAreSkipped) {
    const std::string huge(1 << 20, 'x');
    // The brackets balance, so this is valid JSON; a parser that recursed once per level could run
    // out of stack on it.
    std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    auto parsed =
        AdsRemoteSettings::FromJson(R"({"Big":")" + huge + R"(","Deep":)" + deep + R"(,"ShowAllAds":false})");
    ASSERT_TRUE(parsed.record) << parsed.error;
    // ShowAllAds comes after both large members, so false shows that parsing went on past them.
    EXPECT_FALSE(parsed.record->ShowAllAds);

    engine::LogCapture log;
    auto big = AdsRemoteSettings::FromJson(R"({"ShowAllAds":")" + huge + R"("})");
    ASSERT_TRUE(big.record);
    // The mistyped string leaves the default, true, in place.
    EXPECT_TRUE(big.record->ShowAllAds);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(log.Lines()[0].text.size(), 300u) << "the warning does not quote the value";
}

TEST(AdsRemoteSettingsJson, ManyMistypedMembersGiveABoundedNumberOfLines) {
    // 10,000 mistyped copies of one member, then a valid one that closes the object and must still
    // win.
    std::string text = "{";
    for (int i = 0; i < 10'000; ++i) text += R"("ShowAllAds":"no",)";
    text += R"("ShowAllAds":false})";
    engine::LogCapture log;
    auto parsed = AdsRemoteSettings::FromJson(text);
    ASSERT_TRUE(parsed.record);
    EXPECT_FALSE(parsed.record->ShowAllAds);
    // At most eight single warnings and one summary line: 10,000 - 8 = 9,992, the number the
    // summary gives.
    EXPECT_LE(log.Lines().size(), 9u);
    EXPECT_TRUE(log.Contains("9992 more"));
}

}  // namespace
