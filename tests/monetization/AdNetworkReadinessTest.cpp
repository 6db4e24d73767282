// An ad network answers "not ready" and asks its SDK for nothing until the SDK has initialised;
// from then on a readiness check with a request loads.
#include <gtest/gtest.h>

#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

class AdNetworkReadinessTest : public AdsPackageTest {};

TEST_F(AdNetworkReadinessTest, ReadinessBeforeTheSdkInitialisedIsFalseAndRequestsNothing) {
    manager->Initialize();  // both SDKs start; their answers come later
    // MAX starts after the consent step; its units are known from its start on.
    ASSERT_TRUE(RunUntil([&] { return !max->InterstitialID.empty(); }));
    ASSERT_FALSE(admob->isInitialized);
    ASSERT_FALSE(max->isInitialized);
    auto gmaBefore = gmaSdk().stats().loadRequests;
    auto maxBefore = maxSdk().stats().loadRequests;
    EXPECT_FALSE(admob->HasInterstitial(true));
    EXPECT_FALSE(admob->HasRewarded(true));
    EXPECT_FALSE(max->HasInterstitial(true));
    EXPECT_FALSE(max->HasRewarded(true));
    EXPECT_FALSE(max->HasBanner());
    EXPECT_FALSE(max->isRectBannerAvailable());
    EXPECT_EQ(gmaSdk().stats().loadRequests, gmaBefore);
    EXPECT_EQ(maxSdk().stats().loadRequests, maxBefore);

    ASSERT_TRUE(RunUntil([&] { return admob->isInitialized && max->isInitialized; }));
    EXPECT_TRUE(RunUntil([&] { return max->HasInterstitial(true) && admob->HasInterstitial(true); }, 5.0));
}

}  // namespace
}  // namespace adstest
