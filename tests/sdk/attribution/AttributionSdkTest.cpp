#include "sdk/attribution/AttributionSdk.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/attribution/Simulation.h"

namespace {

using attribution::AttributionSdk;
using attribution::Simulation;

// This lowercase form is accepted as a key; the same characters with capital letters are refused
// in a test below.
constexpr const char* kKey = "0123456789abcdef";

// The optionals tell a callback that never came from one that came with code 0.
struct Callbacks {
    std::optional<int> initCode;
    long long initFrame = -1;
    std::optional<int> attributionError;
    std::map<std::string, std::string> attributionData;
};

void StartSdk(engine::Engine& e, const std::string& key, Callbacks& seen) {
    AttributionSdk::PreInit(key);
    AttributionSdk::Init(
        key, attribution::Config{},
        [&seen](int error, const std::map<std::string, std::string>& data) {
            seen.attributionError = error;
            seen.attributionData = data;
        },
        [&seen, &e](int code) {
            seen.initCode = code;
            seen.initFrame = e.frameCount();
        },
        attribution::RemoteConfigSettings{true});
}

// At 60 frames a second, 5 frames are 0.083 s and 8 are 0.133 s, either side of the 0.1 s start.
// The 40 further frames reach 0.8 s, past the attribution delay.
TEST(AttributionStandIn, InitCompletesOnTheMainThreadThenDeliversTheAttribution) {
    engine::Engine e;
    Simulation& sim = Simulation::Of(e);
    sim.initSeconds = 0.1;
    sim.attributionSeconds = 0.5;
    Callbacks seen;
    StartSdk(e, kKey, seen);
    e.RunFrames(5);
    EXPECT_FALSE(seen.initCode);
    e.RunFrames(3);
    ASSERT_TRUE(seen.initCode);
    EXPECT_EQ(*seen.initCode, attribution::kInitSuccess);
    EXPECT_FALSE(seen.attributionError);
    e.RunFrames(40);
    ASSERT_TRUE(seen.attributionError);
    EXPECT_EQ(*seen.attributionError, 0);
    EXPECT_EQ(seen.attributionData, sim.attributionData);
    ASSERT_EQ(sim.recorder().inits().size(), 1u);
    EXPECT_TRUE(sim.recorder().inits()[0].remote.enabled);
}

TEST(AttributionStandIn, AnAttributionErrorComesWithoutData) {
    engine::Engine e;
    Simulation::Of(e).attributionErrorCode = 3;
    Callbacks seen;
    StartSdk(e, kKey, seen);
    e.RunFrames(60);
    ASSERT_TRUE(seen.attributionError);
    EXPECT_EQ(*seen.attributionError, 3);
    EXPECT_TRUE(seen.attributionData.empty());
}

TEST(AttributionStandIn, AnInvalidKeyFailsTheStartAndImpressionsAreDropped) {
    engine::Engine e;
    engine::LogCapture log;
    Callbacks seen;
    StartSdk(e, "0123456789ABCDEF", seen);
    e.RunFrames(60);
    ASSERT_TRUE(seen.initCode);
    EXPECT_EQ(*seen.initCode, attribution::kInitInvalidAppKey);
    // A failed start ends there: no attribution callback follows, not even one with an error.
    EXPECT_FALSE(seen.attributionError);
    AttributionSdk::TrackAdImpression(attribution::AdImpression{});
    EXPECT_TRUE(Simulation::Of(e).recorder().impressions().empty());
    EXPECT_EQ(log.Count("ad impression dropped"), 1u);
}

TEST(AttributionStandIn, ImpressionsAreRecordedOnceAValidKeyIsKnown) {
    engine::Engine e;
    AttributionSdk::TrackAdImpression(attribution::AdImpression{});
    EXPECT_TRUE(Simulation::Of(e).recorder().impressions().empty());
    // PreInit alone makes the key known, so impressions count from here on without Init.
    AttributionSdk::PreInit(kKey);
    attribution::AdImpression imp;
    imp.adType = 5;
    imp.ecpm = 2.5;
    AttributionSdk::TrackAdImpression(imp);
    ASSERT_EQ(Simulation::Of(e).recorder().impressions().size(), 1u);
    EXPECT_EQ(Simulation::Of(e).recorder().impressions()[0], imp);
}

}  // namespace
