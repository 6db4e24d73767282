/*
 * Checks the static helpers that the ad code asks for stored flags, reachability and AdMob test
 * units. The helpers take no engine argument, so each test that needs one first creates an engine
 * on its stack, changes its preferences or application state, and then reads the answer back. The
 * app-open unit and the last test depend on another shared object instead, the registered live
 * settings manager, which has to be set before the question and must drop out when destroyed.
 */
#include "monetization/AdConstants.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "monetization/AdsManagerSettings.h"

namespace {

using coinlume::AdConstants;
using Format = coinlume::AnalyticsManager::AdFormatX;

// Each row gives the stored value, or none, then whether the editor is running, then the expected
// logging answer. The same value is written under both keys, so one table covers the logging and
// the policy flag.
TEST(AdConstantsFlags, OnlyAStoredOneCountsAndTheEditorAlwaysLogs) {
    struct Case {
        std::optional<int> stored;
        bool editor;
        bool expected;
    };
    // The values 2 and -1 are here because a plain test for non-zero would accept them. The last
    // two rows show the editor logging with nothing stored and with a value that does not count.
    const Case cases[] = {
        {std::nullopt, false, false}, {1, false, true},           {2, false, false}, {0, false, false},
        {-1, false, false},           {std::nullopt, true, true}, {2, true, true},
    };
    for (const Case& c : cases) {
        // A new engine for each row keeps a value stored by one row from reaching the next, which
        // matters for the rows that store nothing.
        engine::Engine e;
        e.application().isEditor = c.editor;
        if (c.stored) {
            e.prefs().SetInt("UseLogs", *c.stored);
            e.prefs().SetInt("PrivacyPolicy", *c.stored);
        }
        EXPECT_EQ(AdConstants::UseLogs(), c.expected) << c.stored.value_or(-99) << " editor " << c.editor;
        // An empty optional compared with 1 is false, so the rows with nothing stored expect a
        // policy that is not accepted.
        EXPECT_EQ(AdConstants::PolicyAccepted(), c.stored == 1)
            << "the policy flag knows no editor exception";
    }
}

TEST(AdConstantsFlags, AcceptingAndEnablingStoreOne) {
    engine::Engine e;
    // Starting from 7 shows that enabling overwrites an existing value; a call that wrote only
    // when the key was absent would leave logging off.
    e.prefs().SetInt("UseLogs", 7);
    AdConstants::AcceptPolicy();
    AdConstants::EnableLogs();
    EXPECT_EQ(e.prefs().GetInt("PrivacyPolicy"), 1);
    EXPECT_EQ(e.prefs().GetInt("UseLogs"), 1);
    EXPECT_TRUE(AdConstants::PolicyAccepted());
    EXPECT_TRUE(AdConstants::UseLogs());
}

// Both kinds of connection count as internet, carrier data as well as the local network; only the
// unreachable state gives false.
TEST(AdConstantsFlags, InternetFollowsTheEnginesReachability) {
    engine::Engine e;
    e.application().OverrideReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(AdConstants::InternetAvailable());
    e.application().OverrideReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(AdConstants::InternetAvailable());
    e.application().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(AdConstants::InternetAvailable());
}

TEST(AdmobTestUnits, OneUnitPerFormatAndAppOpenFollowsTheAdsManager) {
    EXPECT_EQ(AdConstants::GetAdmobTestID(Format::Banner), "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(AdConstants::GetAdmobTestID(Format::MRec), AdConstants::GetAdmobTestID(Format::Banner));
    EXPECT_EQ(AdConstants::GetAdmobTestID(Format::Interstitial), "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(AdConstants::GetAdmobTestID(Format::Rewarded), "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(AdConstants::GetAdmobTestID(Format::NativeAd), "ca-app-pub-3940256099942544/2247696110");
    EXPECT_EQ(AdConstants::GetAdmobTestID(Format::CollapsibleBanner),
              "ca-app-pub-3940256099942544/2014213617");
    // The casts make values for which there is no unit. The answer is an empty string, so a caller
    // has to expect one.
    EXPECT_EQ(AdConstants::GetAdmobTestID(static_cast<Format>(7)), "");
    EXPECT_EQ(AdConstants::GetAdmobTestID(static_cast<Format>(-1)), "");

    // The app-open unit depends on a switch of the live manager, so one is registered first. With
    // the switch off the answer is empty, and it follows the switch on the next call.
    coinlume::AdsManagerSettings manager;
    coinlume::AdsManagerSettings::SetLive(&manager);
    manager.UseAdmobAppopen = false;
    EXPECT_EQ(AdConstants::GetAdmobTestID(Format::AppOpen), "");
    manager.UseAdmobAppopen = true;
    EXPECT_EQ(AdConstants::GetAdmobTestID(Format::AppOpen), "ca-app-pub-3940256099942544/9257395921");
}

// The inner scope ends the manager's life while it is still registered. The registration is a bare
// pointer, so it must become null there or later readers would use a dead object.
TEST(AdsManagerSettingsSeam, ADestroyedManagerUnregistersItself) {
    {
        coinlume::AdsManagerSettings manager;
        coinlume::AdsManagerSettings::SetLive(&manager);
        EXPECT_EQ(coinlume::AdsManagerSettings::live(), &manager);
    }
    EXPECT_EQ(coinlume::AdsManagerSettings::live(), nullptr);
}

}  // namespace
