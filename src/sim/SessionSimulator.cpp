/*
 * Plays game sessions on a headless engine and turns each one into a SessionLog, then into report
 * files and summary lines. RunSessionSimulation either plays the same options under two remote
 * configs and compares them, or hands PlaySession and the report writers to the pacing lab as
 * callbacks. PlaySession prepares storage, ad settings and scenes first; after that the player
 * model acts, the engine ticks and the recorder looks, frame by frame. The ads package keeps state
 * for the whole process, so sessions must run one after another, with that state reset before and
 * after each.
 */
#include "sim/SessionSimulator.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "play/ProgressKeys.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/firebase/Simulation.h"
#include "sim/PlayerModel.h"
#include "sim/SessionCheck.h"
#include "sim/SessionRecorder.h"
#include "sim/SessionReport.h"

namespace app {
namespace {

// Limits the extra time a session may run for its last full-screen ad, so an ad that never closes
// cannot keep the run going.
constexpr double kLastAdSeconds = 60.0;

// CPU time of the whole process, all threads together; just the difference between two readings is
// meaningful.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Builds the report's title. simulateSession must hold a value here. Level, offline and device
// memory are added only when they are set apart from a plain run.
std::string Describe(const LaunchOptions& o, const std::string& remoteConfig) {
    std::string text =
        fmt::format("{:.0f} s session, seed {}, ads profile {}, remote config {}, start scene {}",
                    *o.simulateSession, o.seed, o.adsProfile.empty() ? "(default)" : o.adsProfile,
                    remoteConfig.empty() ? "(none)" : remoteConfig, o.scene);
    if (o.playerRates.startLevel > 1)
        text += fmt::format(", the player at level {}", o.playerRates.startLevel);
    if (o.offline) text += ", offline";
    if (o.deviceMemoryMB) text += fmt::format(", device memory {} MB", *o.deviceMemoryMB);
    return text;
}

std::string SummaryLine(const SessionLog& log) {
    SessionFigures f = Figures(log);
    return fmt::format(
        "session: {:.0f} s, {} frames, {:.1f} s CPU, revenue ${:.4f}, impressions {}, rewards paid {} "
        "refused {}, "
        "warnings {}, skipped steps {}",
        log.duration, log.frames, log.cpuSeconds, f.revenue, f.impressions, f.rewardsPaid, f.rewardsRefused,
        log.warnings.size(), f.skips);
}

}  // namespace

// Reads pairs of number and unit from left to right and adds them up: "1m30s" gives 1 * 60 + 30 *
// 1 = 90. Units may come in any order, and a number without a unit is accepted only when it is the
// whole text.
std::optional<double> ParseSessionDuration(const std::string& text) {
    double total = 0;
    size_t i = 0;
    bool any = false;
    while (i < text.size()) {
        size_t used = 0;
        double v = 0;
        // stod throws when no number starts here or the value does not fit a double; either way
        // the text is not a duration.
        try {
            v = std::stod(text.substr(i), &used);
        } catch (...) {
            return std::nullopt;
        }
        // stod also accepts "inf", "nan" and a minus sign, so these are refused here.
        if (!std::isfinite(v) || v < 0) return std::nullopt;
        i += used;
        double unit = 1;
        if (i < text.size()) {
            char c = text[i++];
            if (c == 'h')
                unit = 3600;
            else if (c == 'm')
                unit = 60;
            else if (c == 's')
                unit = 1;
            else
                return std::nullopt;
        } else if (any) {
            return std::nullopt;  // "1m30": the last number needs its unit too
        }
        total += v * unit;
        any = true;
    }
    // Empty text never enters the loop, and "0s" adds up to zero.
    if (!any || total <= 0) return std::nullopt;
    return total;
}

// The ads manager's fields as they stand (name, JSON value), and what it held back.
void RecordAdsManager(SessionLog& log) {
    coinlume::AdsManager* m = coinlume::AdsManager::instance;
    if (!m) return;
    auto flag = [](bool v) { return std::string(v ? "true" : "false"); };
    log.adsSettings = {{"ShowInternetPopup", flag(m->ShowInternetPopup)},
                       {"ShowAllAds", flag(m->ShowAllAds)},
                       {"UseAdmobSDK", flag(m->UseAdmobSDK)},
                       {"UseAdmobAppopen", flag(m->UseAdmobAppopen)},
                       {"UseMaxAppopen", flag(m->UseMaxAppopen)},
                       {"UseAdmobCollapsible", flag(m->UseAdmobCollapsible)},
                       {"DisableMaxOn2GBDevices", flag(m->DisableMaxOn2GBDevices)},
                       {"NextInterstitialDelay", std::to_string(m->NextInterstitialDelay)},
                       {"BannerRefreshRate", std::to_string(m->BannerRefreshRate)},
                       {"MRecRefreshRate", std::to_string(m->MRecRefreshRate)},
                       {"HalfADCLOSE", flag(m->HalfADCLOSE)},
                       {"BannerCLOSE", flag(m->BannerCLOSE)},
                       {"RectBannerCLOSE", flag(m->RectBannerCLOSE)},
                       {"GamePlayAd", flag(m->GamePlayAd)}};
    const coinlume::AdsManager::HeldBack& h = m->heldBack;
    log.heldBack = {{"pacing_gate", h.pacingGate},
                    {"master_switch", h.masterSwitch},
                    {"consent", h.consent},
                    {"connectivity", h.connectivity},
                    {"on_screen_already", h.onScreen}};
}

std::optional<SessionLog> PlaySession(const LaunchOptions& options, const std::string& remoteConfig,
                                      std::string& why, const sim::SessionPlan* plan) {
    // A copy, so that the plan's seed and level reach the engine, the preferences and the title
    // without changing the caller's options.
    LaunchOptions o = options;
    if (plan) {
        o.seed = plan->networkSeed;
        o.playerRates.startLevel = plan->startLevel;
    }
    // Without a plan one seed drives both the engine and the player; a plan gives each its own, so
    // one can vary while the other stays fixed.
    const uint64_t playerSeed = plan ? plan->playerSeed : o.seed;
    // A first session on a fresh install: nothing stored from an earlier run.
    std::filesystem::path dir = std::filesystem::path(o.dataDir) / "simulated-session";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    // A comparison plays two sessions in one process: each starts as a fresh start of the app.
    coinlume::ResetPackageState();
    // Declared before the engine and therefore destroyed after it: the package state is cleared
    // once the engine is gone, on the early returns too.
    struct ResetAfter {
        ~ResetAfter() { coinlume::ResetPackageState(); }
    } resetAfter;

    engine::EngineOptions eo;
    eo.headless = true;
    eo.frameDt = o.frameDt;
    eo.seed = o.seed;
    eo.prefsPath = (dir / "prefs.sqlite").string();
    engine::Engine e(eo);
    if (o.offline) e.application().OverrideReachability(engine::NetworkReachability::NotReachable);
    if (o.deviceMemoryMB) e.application().systemMemoryMB = *o.deviceMemoryMB;
    if (!o.adsProfile.empty()) {
        std::optional<sdk::AdsProfile> profile = sdk::ReadAdsProfileFile(o.adsProfile, why);
        if (!profile) {
            why = "--ads-profile " + o.adsProfile + ": " + why;
            return std::nullopt;
        }
        coinlume::AdSdkHost::Configure(e, std::move(*profile));
    }
    if (!remoteConfig.empty() && !firebase::LoadRemoteConfigFile(e, remoteConfig, &why)) {
        why = "--remote-config " + remoteConfig + ": " + why;
        return std::nullopt;
    }
    // A returning player: the levels before the first one of this session were won earlier.
    if (int won = o.playerRates.startLevel - 1; won > 0) {
        // With startLevel 4, won is 3: the stored progression is the scene of level 4 and the lock
        // status is 3. Both are written before the start scene loads, so they are in place when it
        // does.
        e.prefs().SetInt(play::keys::LevelProgression, play::scenes::LevelScene(o.playerRates.startLevel));
        e.prefs().SetInt(play::keys::LevelLockStatus, won);
    }
    content::RegisterPrefabs(e);
    content::RegisterScenes(e);
    // A name made of digits alone is looked up as a scene number, anything else as a scene name.
    // The scenes have to be registered before this test.
    bool numeric = !o.scene.empty() && o.scene.find_first_not_of("0123456789") == std::string::npos;
    if (numeric ? !e.HasScene(std::stoi(o.scene)) : !e.HasScene(o.scene)) {
        why = "no scene '" + o.scene + "'";
        return std::nullopt;
    }
    numeric ? e.LoadSceneImmediate(std::stoi(o.scene)) : e.LoadSceneImmediate(o.scene);

    SessionRecorder recorder(e, o.sessionRules);
    PlayerModel player(e, recorder, playerSeed, o.playerRates);
    // Taken after the start scene has loaded, so the setup is not part of the reported CPU time.
    const double cpuStart = CpuSeconds();
    const double end = e.realtimeSinceStartup() + *o.simulateSession;
    // The tolerance keeps a rounding error in the clock from adding a frame: at 9.9999999999 of 10
    // seconds the session is over.
    while (e.realtimeSinceStartup() + 1e-9 < end && !e.application().quitRequested()) {
        // The order matters: the player acts on what the previous frame left, the engine advances,
        // then the recorder takes in the result, so KeepPlaying is asked with this frame already
        // recorded.
        player.BeforeFrame();
        e.Tick();
        recorder.AfterFrame();
        if (plan && plan->reactions &&
            !plan->reactions->KeepPlaying(e.realtimeSinceStartup(), recorder.log().events))
            break;
    }
    // The player leaves once the ad on screen (if any) has ended.
    const double latest = e.realtimeSinceStartup() + kLastAdSeconds;
    // BeforeFrame is not called here, so the player model takes no new turn while the ad runs out.
    // The limit counts from the moment the main loop stopped, which may be well before the planned
    // end.
    while (recorder.fullScreenUp() && e.realtimeSinceStartup() < latest) {
        e.Tick();
        recorder.AfterFrame();
    }
    // One more frame is ticked and recorded after Quit, so that what quitting causes in it can
    // still enter the log. The log is copied after Finish for the same reason.
    player.Quit();
    e.Tick();
    recorder.AfterFrame();
    recorder.Finish();
    SessionLog log = recorder.log();
    RecordAdsManager(log);
    log.title = Describe(o, remoteConfig);
    log.cpuSeconds = CpuSeconds() - cpuStart;
    log.player = {{"levels started", player.levelsStarted()},
                  {"levels ended", player.levelsFinished()},
                  {"falls", player.falls()},
                  {"trips to the background", player.trips()}};
    return log;
}

int RunSessionSimulation(const LaunchOptions& o) {
    std::string why;
    if (o.compareRemoteConfig.size() == 2) {
        std::optional<SessionLog> a = PlaySession(o, o.compareRemoteConfig[0], why);
        // The second session is played only if the first succeeded, so the reason printed belongs
        // to the one that failed. Exit code 2 means a session could not be played, 1 that a file
        // could not be written.
        std::optional<SessionLog> b = a ? PlaySession(o, o.compareRemoteConfig[1], why) : std::nullopt;
        if (!a || !b) {
            fmt::print(stderr, "parkour: {}\n", why);
            return 2;
        }
        // "out.html" gives "out-A.jsonl" and "out-B.jsonl" beside the page; a name without that
        // ending is kept whole before the suffix.
        const std::string& html = o.sessionReport;
        std::string base =
            html.size() > 5 && html.ends_with(".html") ? html.substr(0, html.size() - 5) : html;
        if (!WriteComparisonHtml(*a, *b, html, why) || !WriteSessionJsonLines(*a, base + "-A.jsonl", why) ||
            !WriteSessionJsonLines(*b, base + "-B.jsonl", why)) {
            fmt::print(stderr, "parkour: --session-report: {}\n", why);
            return 1;
        }
        fmt::print("A {}\nA {}\nB {}\nB {}\n", SummaryLine(*a), CheckSession(*a).Line(), SummaryLine(*b),
                   CheckSession(*b).Line());
        return 0;
    }
    // The callbacks hold the options by reference, so they must not be called after this function
    // returns.
    sim::LabHost host;
    host.play = [&o](const sim::SessionPlan& plan, std::string& reason) {
        return PlaySession(o, plan.remoteConfig, reason, &plan);
    };
    host.writeReport = [&o](const SessionLog& log, std::string& reason) {
        return WriteSessionHtml(log, o.sessionReport, reason) &&
               WriteSessionJsonLines(log, JsonLinesPathFor(o.sessionReport), reason);
    };
    host.describe = [](const SessionLog& log) {
        return fmt::format("{}\n{}\n", SummaryLine(log), CheckSession(log).Line());
    };
    return sim::RunPacingLab(o, host);
}

}  // namespace app
