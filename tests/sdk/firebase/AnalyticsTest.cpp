/*
 * Calls the firebase::analytics functions and then reads back what the engine's Simulation
 * recorded: events, consent, log lines and a JSON lines file. The calls name no engine, so the
 * tests keep one alive while they make them. Running frames moves the clock behind event times and
 * latencies. The last tests cover the dependency check, the SDK's log level and how long a
 * Simulation lives.
 */
#include "sdk/firebase/Analytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/firebase/Simulation.h"

namespace {

namespace fa = firebase::analytics;
using firebase::Simulation;

class AnalyticsStandIn : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(dir); }
    engine::Engine e;
    Simulation& sim = Simulation::Of(e);
    engine::LogCapture log;
    // The test's own name is part of the path, so two tests of this fixture do not append to the
    // same file.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(AnalyticsStandIn, EventsWaitForCollectionAndKeepTheirParameterOrder) {
    fa::LogEvent("early");
    EXPECT_TRUE(sim.analytics().events().empty()) << "collection is off until switched on";
    fa::SetAnalyticsCollectionEnabled(true);
    // The order z, a, m is not sorted, so a container ordered by key would fail the checks below.
    fa::LogEvent("ad_impression", {{"z", "last letter"}, {"a", 1.5}, {"m", int64_t{3}}});
    auto events = sim.analytics().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_impression");
    ASSERT_EQ(events[0].parameters.size(), 3u);
    EXPECT_EQ(events[0].parameters[0], fa::Parameter("z", "last letter"));
    EXPECT_EQ(events[0].parameters[1], fa::Parameter("a", 1.5));
    EXPECT_EQ(events[0].parameters[2], fa::Parameter("m", int64_t{3}));
}

TEST_F(AnalyticsStandIn, InvalidNamesAreDroppedWithAWarning) {
    fa::SetAnalyticsCollectionEnabled(true);
    for (const char* name :
         {"", "1st", "has space", "firebase_x", "a_name_that_is_much_longer_than_forty_chars"}) {
        log.Clear();
        fa::LogEvent(name);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << name;
    }
    // The event name is valid and one parameter name is not: the whole event is dropped, not just
    // the parameter.
    fa::LogEvent("ok", {{"bad name", "x"}});
    EXPECT_TRUE(sim.analytics().events().empty());
}

TEST_F(AnalyticsStandIn, EventsAreAppendedToTheDataDirectoryAsJsonLines) {
    sim.SetDataDir(dir.string());
    fa::SetAnalyticsCollectionEnabled(true);
    fa::LogEvent("first", {{"b", "x"}, {"a", 2.0}});
    // One frame passes between the events, since the last check needs the second time to be
    // strictly greater.
    e.Tick();
    fa::LogEvent("second");
    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    // ordered_json keeps the keys as they stand in the file; the plain json type would sort them
    // and hide a wrong order.
    std::vector<nlohmann::ordered_json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"b":"x","a":2.0})");
    EXPECT_EQ(lines[1]["name"], "second");
    EXPECT_GT(lines[1]["time"].get<double>(), lines[0]["time"].get<double>());
}

TEST_F(AnalyticsStandIn, AnUnwritableDirectoryIsReportedOnceAndEventsStayInMemory) {
    std::filesystem::create_directories(dir);
    // A regular file where a directory is expected: nothing can be created below it, whatever the
    // user's permissions.
    std::ofstream(dir / "file") << "not a directory";
    sim.SetDataDir((dir / "file").string());
    fa::SetAnalyticsCollectionEnabled(true);
    fa::LogEvent("one");
    fa::LogEvent("two");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(sim.analytics().events().size(), 2u);
}

TEST_F(AnalyticsStandIn, ConsentMapsMergeIntoTheCurrentState) {
    fa::SetConsent({{fa::ConsentType::AdStorage, fa::ConsentStatus::Granted}});
    // Three entries in two calls: the later AdStorage value replaces the first, AdUserData is
    // added, and consentUpdates counts calls, so 2 and not 3.
    fa::SetConsent({{fa::ConsentType::AdUserData, fa::ConsentStatus::Denied},
                    {fa::ConsentType::AdStorage, fa::ConsentStatus::Denied}});
    auto consent = sim.analytics().consent();
    EXPECT_EQ(consent.size(), 2u);
    EXPECT_EQ(consent.at(fa::ConsentType::AdStorage), fa::ConsentStatus::Denied);
    EXPECT_EQ(sim.analytics().consentUpdates(), 2);
}

TEST(FirebaseAppStandIn, TheDependencyCheckAnswersWithTheSetStatusAfterItsLatency) {
    engine::Engine e;
    Simulation::Of(e).dependencyStatus = firebase::DependencyStatus::UnavailableUpdating;
    Simulation::Of(e).dependencyCheckSeconds = 0.2;
    auto task = firebase::FirebaseApp::CheckAndFixDependenciesAsync();
    // A frame is 1/60 s: 11 frames are 0.183 s, short of the 0.2 s latency, and 13 are 0.217 s,
    // past it.
    e.RunFrames(11);
    EXPECT_FALSE(task.IsCompleted());
    e.RunFrames(2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), firebase::DependencyStatus::UnavailableUpdating);
}

TEST(FirebaseAppStandIn, TheLogLevelSilencesTheSdksOwnInfoLines) {
    engine::Engine e;
    engine::LogCapture log;
    firebase::FirebaseApp::SetLogLevel(firebase::LogLevel::Error);
    fa::SetAnalyticsCollectionEnabled(true);
    EXPECT_FALSE(log.Contains("Firebase SDK"));
    firebase::FirebaseApp::SetLogLevel(firebase::LogLevel::Info);
    EXPECT_EQ(firebase::FirebaseApp::GetLogLevel(), firebase::LogLevel::Info);
    // The same call as above now writes its line, so it was the level that held it back.
    fa::SetAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(log.Contains("Firebase SDK: analytics collection enabled"));
}

TEST(FirebaseSimulation, EachEngineGetsAFreshOne) {
    {
        engine::Engine e;
        Simulation::Of(e).dependencyStatus = firebase::DependencyStatus::UnavailableOther;
        EXPECT_TRUE(Simulation::LiveAnalytics());
    }
    EXPECT_FALSE(Simulation::LiveAnalytics());
    engine::Engine e;
    EXPECT_EQ(Simulation::Of(e).dependencyStatus, firebase::DependencyStatus::Available);
}

}  // namespace
