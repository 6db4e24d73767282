/*
 * These tests drive the attribution bridge as a component on an engine object and check what
 * reaches a simulated attribution SDK and the log. A bridge gets its key, starts on a following
 * frame and publishes itself as the static instance, through which ad revenue reports go. The
 * tests cover a good key, unusable keys, an attribution error, destruction and replacement by a
 * later bridge.
 */
#include "services/AttributionBridge.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "services/ServicesFixture.h"

namespace {

using coinlume::AdmobPaidValue;
using coinlume::AttributionBridge;

class BridgeTest : public testing_support::ServicesTest {
protected:
    // The key is assigned after AddComponent and still takes effect, since the bridge reads it
    // only when frames run. Callers must therefore tick the engine before they check anything.
    AttributionBridge& AddBridge(const std::string& key) {
        engine::GameObject& object = e.CreateObject("Attribution");
        auto& bridge = object.AddComponent<AttributionBridge>();
        bridge.AppKey = key;
        return bridge;
    }
};

TEST_F(BridgeTest, StartingWithAnAppKeyStartsTheSdkWithOnlyItsLoggingOn) {
    AddBridge("0123456789abcdef");
    // Init and attribution results arrive some frames after the start, so one tick would not be
    // enough.
    e.RunFrames(60);
    auto& rec = attributionSim.recorder();
    EXPECT_EQ(rec.preInits(), (std::vector<std::string>{"0123456789abcdef"}));
    auto inits = rec.inits();
    ASSERT_EQ(inits.size(), 1u);
    const auto& init = inits[0];
    EXPECT_EQ(init.appKey, "0123456789abcdef");
    EXPECT_TRUE(init.config.logging);
    EXPECT_FALSE(init.config.debugMode || init.config.gdprArea || init.config.coppa || init.config.kidsApp ||
                 init.config.limitAdTracking || !init.config.customerUserId.empty());
    EXPECT_TRUE(init.remote.enabled);
    EXPECT_TRUE(log.Contains("AttributionBridge: init completed with code 0"));
    EXPECT_TRUE(
        log.Contains("AttributionBridge: attribution {\"network\":\"Organic\",\"status\":\"organic\"}"));
}

TEST_F(BridgeTest, AnAttributionErrorIsLoggedWithItsCode) {
    attributionSim.attributionErrorCode = 4;
    AddBridge("0123456789abcdef");
    e.RunFrames(60);
    EXPECT_TRUE(log.Contains("AttributionBridge: attribution error code 4"));
}

TEST_F(BridgeTest, WithoutAUsableAppKeyAttributionIsOffAndReportsAreSkippedQuietly) {
    // An empty key, one of the right length but in upper case, and one that is too short.
    for (const char* key : {"", "0123456789ABCDEF", "0123"}) {
        SCOPED_TRACE(std::string("key '") + key + "'");
        auto& bridge = AddBridge(key);
        e.Tick();
        // The bridge becomes the instance even without a usable key. That keeps later reports
        // quiet, whereas a report with no instance logs that the bridge has not started.
        EXPECT_EQ(AttributionBridge::instance.load(), &bridge);
        EXPECT_TRUE(log.Contains("attribution is off"));
        // Drops the start-up message, so the empty log below speaks for the report alone.
        log.Clear();
        AdmobPaidValue paid{100, "USD"};
        AttributionBridge::trackAdImpressionAdmob(paid, "BANNER");
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(attributionSim.recorder().inits().empty());
        EXPECT_TRUE(attributionSim.recorder().impressions().empty());
        e.Destroy(bridge.gameObject());
        e.Tick();
    }
}

TEST_F(BridgeTest, ADestroyedBridgeIsNoLongerTheInstance) {
    auto& bridge = AddBridge("0123456789abcdef");
    e.Tick();
    ASSERT_EQ(AttributionBridge::instance.load(), &bridge);
    e.Destroy(bridge.gameObject());
    // The instance is checked after a tick, which lets the engine carry out the destruction.
    e.Tick();
    EXPECT_EQ(AttributionBridge::instance.load(), nullptr);
    log.Clear();
    AttributionBridge::trackAdImpressionAdmob(AdmobPaidValue{100, "USD"}, "BANNER");
    EXPECT_EQ(log.Count("AttributionBridge has not started"), 1u);
}

TEST_F(BridgeTest, ALaterBridgeReplacesTheFirstAndStartsTheSdkAgain) {
    AddBridge("0123456789abcdef");
    e.Tick();
    // The first bridge is still alive here, so the newer one takes over the instance without
    // waiting for a destruction.
    auto& second = AddBridge("fedcba9876543210");
    e.Tick();
    EXPECT_EQ(AttributionBridge::instance.load(), &second);
    EXPECT_EQ(attributionSim.recorder().inits().size(), 2u);
}

}  // namespace
