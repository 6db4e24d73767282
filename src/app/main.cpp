#include <charconv>
#include <csignal>
#include <filesystem>

#include "app/LaunchOptions.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "monetization/AdSdkHost.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/firebase/Simulation.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) {
    g_interrupted = 1;
}

bool StartScene(engine::Engine& e, const std::string& scene) {
    int index = -1;
    auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    bool numeric = ec == std::errc() && end == scene.data() + scene.size();
    if (numeric ? !e.HasScene(index) : !e.HasScene(scene)) return false;
    numeric ? e.LoadSceneImmediate(index) : e.LoadSceneImmediate(scene);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseLaunchOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    const app::LaunchOptions& o = parsed.options;

    if (o.quiet) engine::Log::SetConsole(false);
    if (!o.logFile.empty() && !engine::Log::OpenFile(o.logFile)) {
        std::fprintf(stderr, "parkour: cannot open log file %s\n", o.logFile.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);

    engine::EngineOptions eo;
    eo.headless = true;  // the window backend takes over here once it exists
    eo.frameDt = o.frameDt;
    eo.seed = o.seed;
    eo.prefsPath = o.dataDir + "/prefs.sqlite";
    engine::Engine e(eo);
    e.application().isEditor = o.dev;
    if (o.offline) e.application().OverrideReachability(engine::NetworkReachability::NotReachable);
    if (o.deviceMemoryMB) e.application().systemMemoryMB = *o.deviceMemoryMB;
    if (!o.adsProfile.empty()) coinlume::AdSdkHost::Configure(e, sdk::LoadAdsProfile(o.adsProfile));
    // A file that cannot be used is logged by its loader and the defaults stay.
    if (!o.remoteConfig.empty()) firebase::LoadRemoteConfigFile(e, o.remoteConfig);

    content::RegisterPrefabs(e);
    content::RegisterScenes(e);
    std::string catalogue;
    for (const engine::SceneInfo& s : e.registeredScenes())
        catalogue += fmt::format("{}{} {}", catalogue.empty() ? "" : ", ", s.buildIndex, s.name);
    engine::Log::Info("scenes: {}", catalogue);
    if (!StartScene(e, o.scene)) {
        std::fprintf(stderr, "parkour: no scene '%s' (known: build indexes 0-%d and named scenes)\n",
                     o.scene.c_str(), e.sceneCountInBuildSettings() - 1);
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    double targetTime = o.seconds ? e.time() + *o.seconds : -1;
    double realLimit = o.seconds ? 10.0 * *o.seconds + 60.0 : -1;
    for (long long frame = 0; !e.application().quitRequested() && !g_interrupted; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (o.seconds && (e.time() + 1e-9 >= targetTime || e.unscaledTime() >= realLimit)) break;
        e.Tick();
    }
    e.prefs().Save();
    engine::Log::Info("parkour: ran {} frames, {:.2f} s of game time", e.frameCount(), e.time());
    return 0;
}
