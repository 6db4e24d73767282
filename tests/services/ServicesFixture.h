/*
 * Holds one engine per test, takes the Firebase and attribution simulations that belong to it, and
 * captures the log. RunUntil advances that engine frame by frame until a condition holds or the
 * frame limit is reached.
 */
#pragma once
// A fresh engine with the package's class-wide state reset before and after each test.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "monetization/AdsManagerSettings.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/MethodInvoker.h"
#include "monetization/ThreadDispatcher.h"
#include "sdk/attribution/Simulation.h"
#include "sdk/firebase/Simulation.h"
#include "services/AttributionBridge.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseInitializer.h"
#include "services/FirebaseRemote.h"

namespace testing_support {

class ServicesTest : public ::testing::Test {
protected:
    // Members are built before this body and destroyed after the destructor's, so both resets run
    // while the engine still exists.
    ServicesTest() { ResetPackage(); }
    ~ServicesTest() override { ResetPackage(); }

    static void ResetPackage() {
        coinlume::FirebaseInitializer::Reset();
        coinlume::FirebaseRemote::Reset();
        coinlume::FirebaseAnalytics::Reset();
        coinlume::AnalyticsManager::Reset();
        coinlume::ThreadDispatcher::Reset();
        coinlume::MethodInvoker::Reset();
        coinlume::AdsManagerSettings::SetLive(nullptr);
    }

    // Frames until `done` holds (at most ten seconds of real time).
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600; ++i) {
            if (done()) return true;
            e.Tick();
        }
        // Covers the 600th tick, since the loop tests the condition only before ticking.
        return done();
    }

    // Must stay above the simulations, whose initialisers use it.
    engine::Engine e;
    firebase::Simulation& firebaseSim = firebase::Simulation::Of(e);
    attribution::Simulation& attributionSim = attribution::Simulation::Of(e);
    engine::LogCapture log;
};

}  // namespace testing_support
