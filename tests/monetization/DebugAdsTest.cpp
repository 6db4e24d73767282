/*
 * Captures what DebugAds writes and compares the exact text and level of the lines, so a change to
 * the tag format or the exception layout fails here.
 */
#include "monetization/DebugAds.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace {

using coinlume::DebugAds;
using coinlume::DebugTag;

TEST(DebugAdsLines, TagInBracketsOneBlankThenTheMessageAtTheCallsLevel) {
    engine::LogCapture log;
    DebugAds::Log(DebugTag::Consent, "Consent Skipped");
    DebugAds::LogWarning(DebugTag::Applovin, "Failed to initialize MAX because of 2GB device!");
    DebugAds::LogError(DebugTag::InAppReview, "");
    DebugAds::LogException(DebugTag::Dispatcher, std::runtime_error("bad state"));
    // This overload takes the message and the stack trace as strings; with both empty the fixed
    // labels are still printed.
    DebugAds::LogException(DebugTag::Firebase, "", "");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "[Consent] Consent Skipped");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[1].text, "[Applovin] Failed to initialize MAX because of 2GB device!");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
    // An empty message keeps the blank after the bracket, so the prefix has one shape whatever
    // follows.
    EXPECT_EQ(lines[2].text, "[InAppReview] ");
    EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[3].text, "[Dispatcher] Exception > Message : bad state, StackTrace : ");
    EXPECT_EQ(lines[3].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[4].text, "[Firebase] Exception > Message : , StackTrace : ");
}

TEST(DebugAdsLines, MessagesWithBracesArePrintedAsTheyAre) {
    engine::LogCapture log;
    // Used as a format string, this text would be altered or rejected; it must pass through as
    // plain data.
    DebugAds::Log(DebugTag::AppCycle, "{0} {} {{");
    EXPECT_EQ(log.Lines().at(0).text, "[AppCycle] {0} {} {{");
}

}  // namespace
