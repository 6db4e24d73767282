/*
 * Follows configuration values from the simulated server to their reader: a fetch brings them in,
 * an activation puts them in force, and GetValue falls back to the defaults and then to a static
 * value. Requests answer through tasks, so the tests run engine frames until a task has completed.
 * A table of texts covers the conversion to bool, integer and double, and the last tests load the
 * server's values from a JSON file.
 */
#include "sdk/firebase/RemoteConfig.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/firebase/Simulation.h"

namespace {

namespace rc = firebase::remote_config;
using firebase::Simulation;

class RemoteConfigStandIn : public ::testing::Test {
protected:
    // Runs frames until the task has completed and its continuation has run.
    template <class T>
    void Await(const firebase::Task<T>& task) {
        bool done = false;
        task.ContinueWithOnMainThread([&](const firebase::Task<T>&) { done = true; });
        // The continuation waits for a frame even when the task has already completed. The limit
        // of 600 frames is 10 s at 1/60 s each, so a task that does not finish fails the test
        // instead of hanging it.
        for (int i = 0; i < 600 && !done; ++i) e.Tick();
        ASSERT_TRUE(done);
    }

    engine::Engine e;
    Simulation& sim = Simulation::Of(e);
    rc::RemoteConfig& config = rc::RemoteConfig::DefaultInstance();
};

TEST_F(RemoteConfigStandIn, ValuesComeFromActivatedFetchesThenDefaultsThenTheStaticEmptyValue) {
    // The defaults go in as typed values and are read back as text: 1 as "1", true as "true", 0.5
    // as "0.5".
    Await(config.SetDefaultsAsync({{"a", std::any(1)},
                                   {"b", std::any(true)},
                                   {"c", std::any(0.5)},
                                   {"d", std::any(std::string("text"))}}));
    EXPECT_EQ(config.GetValue("b").StringValue(), "true");
    EXPECT_EQ(config.GetValue("c").StringValue(), "0.5");
    EXPECT_EQ(config.GetValue("a").Source(), rc::ValueSource::DefaultValue);
    EXPECT_EQ(config.GetValue("zzz").Source(), rc::ValueSource::StaticValue);

    sim.server().SetValue("a", "42");
    auto fetch = config.FetchAsync(std::chrono::seconds(0));
    Await(fetch);
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(config.Info().LastFetchStatus, rc::FetchStatus::Success);
    EXPECT_EQ(config.GetValue("a").StringValue(), "1") << "fetched values wait for activation";

    auto activate = config.ActivateAsync();
    Await(activate);
    EXPECT_TRUE(activate.Result());
    EXPECT_EQ(config.GetValue("a").StringValue(), "42");
    EXPECT_EQ(config.GetValue("a").Source(), rc::ValueSource::RemoteValue);
    // The server has no b, so activating the fetched values leaves its default in place.
    EXPECT_EQ(config.GetValue("b").Source(), rc::ValueSource::DefaultValue);

    auto again = config.ActivateAsync();
    Await(again);
    EXPECT_FALSE(again.Result()) << "nothing new to activate";
}

TEST_F(RemoteConfigStandIn, FetchTakesTheServersLatencyOnTheRealTimeClock) {
    sim.server().fetchSeconds = 0.5;
    auto fetch = config.FetchAsync(std::chrono::seconds(0));
    e.RunFrames(29);  // 0.483 s
    EXPECT_FALSE(fetch.IsCompleted());
    e.RunFrames(2);
    EXPECT_TRUE(fetch.IsCompleted());
}

TEST_F(RemoteConfigStandIn, FailedAndThrottledFetchesFaultAndSayWhyInTheFetchInfo) {
    sim.server().SetValue("k", "v");
    sim.server().outcome = rc::FetchOutcome::Failure;
    auto failed = config.FetchAsync(std::chrono::seconds(0));
    Await(failed);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(config.Info().LastFetchStatus, rc::FetchStatus::Failure);
    EXPECT_EQ(config.Info().LastFetchFailureReason, rc::FetchFailureReason::Error);

    sim.server().outcome = rc::FetchOutcome::Throttled;
    sim.server().throttleSeconds = 10;
    auto throttled = config.FetchAsync(std::chrono::seconds(0));
    Await(throttled);
    EXPECT_TRUE(throttled.IsFaulted());
    EXPECT_EQ(config.Info().LastFetchFailureReason, rc::FetchFailureReason::Throttled);
    // ThrottledEndTime is a wall time, so the engine's seconds since startup are converted before
    // the comparison.
    EXPECT_GT(config.Info().ThrottledEndTime, sim.WallTime(e.realtimeSinceStartup()));

    sim.server().outcome = rc::FetchOutcome::Success;
    auto stillThrottled = config.FetchAsync(std::chrono::seconds(0));
    Await(stillThrottled);
    EXPECT_TRUE(stillThrottled.IsFaulted()) << "the throttle window outlasts the server's change of mind";

    // 600 frames make up the 10 s of the throttle window by themselves, and the frames Await ran
    // since it opened come on top, so the window is over.
    e.RunFrames(600);
    auto ok = config.FetchAsync(std::chrono::seconds(0));
    Await(ok);
    EXPECT_TRUE(ok.IsCompletedSuccessfully());
    Await(config.ActivateAsync());
    EXPECT_EQ(config.GetValue("k").StringValue(), "v");
}

TEST_F(RemoteConfigStandIn, OnlyAZeroCacheAgeAlwaysReachesTheServer) {
    Await(config.FetchAsync(std::chrono::seconds(0)));
    Await(config.FetchAsync(std::chrono::seconds(0)));
    EXPECT_EQ(sim.server().requests(), 2);
    Await(config.FetchAsync(std::chrono::hours(12)));
    EXPECT_EQ(sim.server().requests(), 2) << "a young enough fetch answers from the cache";
}

TEST_F(RemoteConfigStandIn, DefaultsOfUnsupportedTypesAreSkippedWithAWarning) {
    engine::LogCapture log;
    struct Opaque {};
    // Both defaults arrive in one call: the odd one is left out and the other is still stored.
    Await(config.SetDefaultsAsync({{"ok", std::any(3)}, {"odd", std::any(Opaque{})}}));
    EXPECT_EQ(config.GetValue("ok").Source(), rc::ValueSource::DefaultValue);
    EXPECT_EQ(config.GetValue("odd").Source(), rc::ValueSource::StaticValue);
    EXPECT_EQ(log.Count("'odd'"), 1u);
}

// One row of the table below: a text and what three readings make of it. Expected values are
// strings so that "throws" fits in the same column as a result.
struct Reading {
    std::string text;
    const char* expectBool;  // "true", "false" or "throws"
    const char* expectLong;  // a number or "throws"
    const char* expectDouble;
};

TEST(ConfigValueReadings, ConvertOrThrow) {
    // The bool reading ignores case and surrounding spaces. 2.5 is refused as an integer rather
    // than cut to 2. 9223372036854775807 is the largest signed 64-bit integer; one more overflows
    // LongValue but still reads as a double, while 1e400 is beyond the double range, which ends
    // near 1.8e308.
    const Reading cases[] = {
        {"1", "true", "1", "1"},
        {"0", "false", "0", "0"},
        {" TRUE ", "true", "throws", "throws"},
        {"off", "false", "throws", "throws"},
        {"", "false", "throws", "throws"},
        {"42", "throws", "42", "42"},
        {"-7", "throws", "-7", "-7"},
        {"2.5", "throws", "throws", "2.5"},
        {"9223372036854775807", "throws", "9223372036854775807", "9.223372036854776e+18"},
        {"9223372036854775808", "throws", "throws", "9.223372036854776e+18"},
        {"1e400", "throws", "throws", "throws"},
        {"nan", "throws", "throws", "throws"},
        {"12abc", "throws", "throws", "throws"},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        rc::ConfigValue v(c.text, rc::ValueSource::RemoteValue);
        if (std::string(c.expectBool) == "throws")
            EXPECT_THROW((void)v.BooleanValue(), std::exception);
        else
            EXPECT_EQ(v.BooleanValue(), std::string(c.expectBool) == "true");
        if (std::string(c.expectLong) == "throws")
            EXPECT_THROW((void)v.LongValue(), std::exception);
        else
            EXPECT_EQ(v.LongValue(), std::stoll(c.expectLong));
        if (std::string(c.expectDouble) == "throws")
            EXPECT_THROW((void)v.DoubleValue(), std::exception);
        else
            EXPECT_DOUBLE_EQ(v.DoubleValue(), std::stod(c.expectDouble));
    }
    // A value from the static source, the kind GetValue gives for an unknown key, reads as false
    // and zero instead of throwing.
    rc::ConfigValue nothing({}, rc::ValueSource::StaticValue);
    EXPECT_FALSE(nothing.BooleanValue());
    EXPECT_EQ(nothing.LongValue(), 0);
    EXPECT_EQ(nothing.DoubleValue(), 0.0);
}

class ServerFile : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned. Opening truncates, so a second Write in one test replaces
        // the first text.
        std::ofstream(path) << text;
        return path.string();
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("remote-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    engine::Engine e;
    engine::LogCapture log;
};

TEST_F(ServerFile, LoadsKeysToStringsAndTakesScalarsAsTheirText) {
    // A string value loses its JSON quotes and escapes, so AdsSettings ends up as JSON text in its
    // own right; 30 and true become "30" and "true".
    ASSERT_TRUE(firebase::LoadRemoteConfigFile(
        e, Write(R"({"AdsSettings":"{\"ShowAllAds\":false}","n":30,"b":true})")));
    const auto& values = Simulation::Of(e).server().values();
    EXPECT_EQ(values.at("AdsSettings"), R"({"ShowAllAds":false})");
    EXPECT_EQ(values.at("n"), "30");
    EXPECT_EQ(values.at("b"), "true");
}

TEST_F(ServerFile, ABadFileChangesNothingAndWritesOneErrorLine) {
    Simulation::Of(e).server().SetValue("kept", "yes");
    // An object without its closing brace, an array at the top level, a nested object and a null
    // value.
    const std::string bad[] = {R"({"a":"x")", R"(["a"])", R"({"a":{"nested":1}})", R"({"a":null})"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        log.Clear();
        EXPECT_FALSE(firebase::LoadRemoteConfigFile(e, Write(text)));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(path.string()));
    }
    log.Clear();
    // The directory does not exist, so the file cannot be opened; this too gives one error line.
    EXPECT_FALSE(firebase::LoadRemoteConfigFile(e, (path.parent_path() / "no-such-dir" / "x.json").string()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(Simulation::Of(e).server().values().at("kept"), "yes");
}

}  // namespace
