// What the SDK stand-ins cost a headless frame: the end-of-frame settle with idle workers, and
// with a banner refreshing on each network.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/MobileAds.h"
#include "sdk/gma/UserMessagingPlatform.h"
#include "sdk/max/MaxSdk.h"
#include "support/CountingAllocator.h"

namespace {

// The baseline for the two benchmarks below: the same Tick on an engine that has no SDK object
// attached.
void BM_FrameWithoutSdks(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine e;
    for (auto _ : state) e.Tick();
}
BENCHMARK(BM_FrameWithoutSdks);

void BM_FrameWithThreeIdleSdks(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine e;
    // The SDK objects are declared after the engine they take by reference, so they are destroyed
    // before it.
    gma::MobileAds ads(e);
    gma::ump::UserMessagingPlatform ump(e);
    applovin::MaxSdk max(e);
    // Read after the SDK objects are built, so their construction stays out of allocs_per_frame
    // and only the loop's allocations are divided by the iterations.
    std::size_t before = bench::AllocationCount();
    for (auto _ : state) e.Tick();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_FrameWithThreeIdleSdks);

void BM_FrameWithRefreshingBanners(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine e;
    sdk::AdNetworkProfile gp = sdk::DefaultGmaProfile();
    gp.refreshIntervalSeconds = 1.0;
    gma::MobileAds ads(e, gp);
    applovin::MaxSdk max(e);
    auto view = gma::BannerView::Create(ads, "b", gma::AdSize::Banner, gma::AdPosition::Top);
    view->LoadAd({});
    max.InitializeSdk();
    // These untimed frames run between InitializeSdk and CreateBanner, giving the start-up and the
    // first banner's load time to proceed before the second banner is made.
    e.RunFrames(120);
    max.CreateBanner("m", applovin::AdViewPosition::BottomCenter);
    // The two networks refresh at different rates: the interval is 1.0 in the profile above and 10
    // here, passed as text.
    max.SetBannerExtraParameter("m", "ad_refresh_seconds", "10");
    max.ShowBanner("m");
    for (auto _ : state) e.Tick();
}
BENCHMARK(BM_FrameWithRefreshingBanners);

}  // namespace

BENCHMARK_MAIN();
