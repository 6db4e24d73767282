#include <charconv>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app/AllocationCounter.h"
#include "app/AutoplayBot.h"
#include "app/LaunchOptions.h"
#include "app/OpenWorldBot.h"
#include "app/SoakDriver.h"
#include "content/AdsLabTour.h"
#include "content/FieldRunOn.h"
#include "content/NetworkToggleKey.h"
#include "content/RaceReport.h"
#include "content/SceneCatalog.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/SdlWindow.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "monetization/AdSdkHost.h"
#include "promotion/PromoFeedLoader.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/firebase/Simulation.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserMainLoop.h"
#include "engine/platform/web/BrowserPage.h"
#endif
#include "sim/SessionSimulator.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) {
    g_interrupted = 1;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Measures a steady stretch of the autoplay run (from kWarmFrames frames in to the end) and the
// whole process: the line is printed once the engine is torn down, so that process_speed covers
// start-up, the run and the teardown alike. The process's CPU clock starts at exec, so the dynamic
// loader's work before main counts in process_speed and startup_ms too.
struct RunStats {
    static constexpr long long kWarmFrames = 180;
    double startupCpu = -1;
    bool measuring = false;
    bool report = false;
    long long fromFrame = 0;
    double fromGameTime = 0, fromCpu = 0;
    uint64_t fromAllocs = 0, fromGameAllocs = 0;
    double simSpeed = 0, allocsPerFrame = 0, otherAllocsPerFrame = 0, gameTime = 0;

    RunStats() = default;
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;
    ~RunStats() {
        if (!report) return;
        if (!measuring) {
            fmt::print("stats: the run was too short to measure\n");
            return;
        }
        double process = CpuSeconds();
        fmt::print(
            "stats: sim_speed={:.0f} allocs_per_frame={:.2f} process_speed={:.0f} startup_ms={:.1f} "
            "sdk_thread_allocs_per_frame={:.2f} game_seconds={:.2f}\n",
            simSpeed, allocsPerFrame, process > 0 ? gameTime / process : 0.0, 1e3 * startupCpu,
            otherAllocsPerFrame, gameTime);
    }

    void FirstFrame() {
        if (startupCpu < 0) startupCpu = CpuSeconds();
    }
    void Frame(const engine::Engine& e) {
        if (measuring || e.frameCount() < kWarmFrames) return;
        measuring = true;
        fromFrame = e.frameCount();
        fromGameTime = e.time();
        fromCpu = CpuSeconds();
        app::allocations::SetCounting(true);
        fromAllocs = app::allocations::Count();
        fromGameAllocs = app::allocations::GameThreadCount();
    }
    // The loop's figures, taken when the run ends; printed on destruction.
    void Finish(const engine::Engine& e) {
        report = true;
        gameTime = e.time();
        if (!measuring) return;
        double cpu = CpuSeconds() - fromCpu;
        long long frames = e.frameCount() - fromFrame;
        // allocs_per_frame is the game thread's; the SDK stand-ins' own threads are counted apart.
        uint64_t game = app::allocations::GameThreadCount() - fromGameAllocs;
        uint64_t all = app::allocations::Count() - fromAllocs;
        allocsPerFrame = frames > 0 ? static_cast<double>(game) / frames : 0.0;
        otherAllocsPerFrame = frames > 0 ? static_cast<double>(all - game) / frames : 0.0;
        simSpeed = cpu > 0 ? (e.time() - fromGameTime) / cpu : 0.0;
    }
};

// FNV-1a over the exact bits of every component's object pose, in component order: two runs that
// print the same digest moved every object to the same float values. onLayer >= 0 takes only the
// objects on that layer (the runners, whose race must not depend on loose debris).
uint64_t PoseDigest(const engine::Engine& e, int onLayer = -1) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 1099511628211ull;
        }
    };
    for (engine::Component* c : e.FindObjectsOfType<engine::Component>(true)) {
        if (onLayer >= 0 && c->gameObject().layer != onLayer) continue;
        const engine::Transform& t = c->transform();
        engine::Vec3 p = t.position();
        engine::Quat q = t.rotation();
        bool active = c->isActiveAndEnabled();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
        mix(&active, sizeof active);
    }
    double time = e.time();
    mix(&time, sizeof time);
    return h;
}

bool StartScene(engine::Engine& e, const std::string& scene) {
    int index = -1;
    auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    bool numeric = ec == std::errc() && end == scene.data() + scene.size();
    if (numeric ? !e.HasScene(index) : !e.HasScene(scene)) return false;
    numeric ? e.LoadSceneImmediate(index) : e.LoadSceneImmediate(scene);
    return true;
}

// The window of a windowed or screenshot run; nullptr for --headless or when none opens (then the
// run goes on headless). A screenshot run without a display falls back to the offscreen driver.
std::unique_ptr<engine::SdlWindow> OpenWindow(const app::LaunchOptions& o) {
    if (o.headless) return nullptr;
    engine::WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen && o.screenshot.empty();
    wo.hidden = !o.screenshot.empty();
    wo.gles = o.gles;
    wo.touchOnly = o.touch;
    if (wo.hidden && !std::getenv("SDL_VIDEODRIVER")) {
        engine::LogCapture quiet;  // the first try may fail for want of a display; the second says why
        if (auto w = engine::SdlWindow::Open(wo)) return w;
        engine::SdlWindow::UseOffscreenDriver();
    }
    return engine::SdlWindow::Open(wo);
}

}  // namespace

int main(int argc, char** argv) {
    // Declared first so that it outlives the engine (see RunStats).
    RunStats stats;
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
    if (o.dataDirGiven && !std::filesystem::is_directory(o.dataDir)) {
        std::fprintf(stderr, "parkour: --data-dir: cannot make the folder %s (%s)\n", o.dataDir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 2;
    }
    if (o.simulateSession) return app::RunSessionSimulation(o);
    std::unique_ptr<engine::AudioBackend> recording;
    if (!o.audioOut.empty()) {
        std::string why;
        recording = engine::WavAudioBackend::Create(o.audioOut, why);
        if (!recording) {
            std::fprintf(stderr, "parkour: cannot write --audio-out %s (%s)\n", o.audioOut.c_str(),
                         why.c_str());
            return 2;
        }
    }

    bool screenshot = !o.screenshot.empty();
    if (screenshot && !o.seconds && !o.frames) {
        std::fprintf(stderr, "parkour: --screenshot needs --seconds or --frames\n");
        return 2;
    }
    std::unique_ptr<engine::SdlWindow> window = OpenWindow(o);
    if (screenshot && !window) {
        std::fprintf(stderr, "parkour: --screenshot needs an OpenGL context and none could be made\n");
        return 1;
    }

    engine::EngineOptions eo;
    // A window runs in real time; --headless and screenshots run on the fixed frame time.
    eo.headless = !window || screenshot;
    eo.framesUnseen = !window;
    eo.frameDt = o.frameDt;
    eo.seed = o.seed;
    eo.prefsPath = o.dataDir + "/prefs.sqlite";
    engine::Engine e(eo);
    e.application().isEditor = o.dev;
    if (o.offline) e.application().OverrideReachability(engine::NetworkReachability::NotReachable);
    if (o.deviceMemoryMB) e.application().systemMemoryMB = *o.deviceMemoryMB;
    e.application().safeAreaInsets = {static_cast<float>(o.safeArea.left), static_cast<float>(o.safeArea.top),
                                      static_cast<float>(o.safeArea.right),
                                      static_cast<float>(o.safeArea.bottom)};
    // A file named on the command line that cannot be used ends the run before it starts: running on
    // defaults would measure something other than what was asked for.
    if (!o.adsProfile.empty()) {
        // The same bound as --remote-config's: a profile is a few kilobytes, and the whole file is
        // held (several times over while parsing) before a bad one is refused.
        constexpr uintmax_t kLargestProfile = uintmax_t{16} * 1024 * 1024;
        if (std::filesystem::is_regular_file(o.adsProfile, ec) &&
            std::filesystem::file_size(o.adsProfile, ec) > kLargestProfile && !ec) {
            std::fprintf(stderr, "parkour: --ads-profile %s: larger than %ju bytes\n", o.adsProfile.c_str(),
                         kLargestProfile);
            return 2;
        }
        std::string reason;
        std::optional<sdk::AdsProfile> profile = sdk::ReadAdsProfileFile(o.adsProfile, reason);
        if (!profile) {
            std::fprintf(stderr, "parkour: --ads-profile %s: %s\n", o.adsProfile.c_str(), reason.c_str());
            return 2;
        }
        coinlume::AdSdkHost::Configure(e, std::move(*profile));
    }
    if (std::string reason;
        !o.remoteConfig.empty() && !firebase::LoadRemoteConfigFile(e, o.remoteConfig, &reason)) {
        std::fprintf(stderr, "parkour: --remote-config %s: %s\n", o.remoteConfig.c_str(), reason.c_str());
        return 2;
    }
    if (!o.promoFeed.empty()) promotion::SetCommandLineFeed(e, o.promoFeed);

    // A recording takes the device's place: the same mixer, on the frame clock.
    if (recording) e.AddSystem(std::make_unique<engine::AudioSystem>(e, std::move(recording)));
    engine::RenderSystem* render = nullptr;
    engine::FramePacer pacer;
    if (window) {
        auto platform = std::make_unique<engine::PlatformSystem>(e, *window);
        platform->translator().SetTouchOnly(o.touch);
        e.AddSystem(std::move(platform));
        if (!screenshot && o.audioOut.empty())
            e.AddSystem(std::make_unique<engine::AudioSystem>(e, engine::OpenAudioBackend()));
        if (auto r = engine::RenderSystem::Create(e, *window)) {
            render = r.get();
            if (o.showFrameTimes) render->ShowFrameTimes(&pacer);
            e.AddSystem(std::move(r));
        } else if (screenshot) {
            return 1;
        }
    }

    content::RegisterPrefabs(e);
    content::RegisterScenes(e, {.arenaManual = o.manual});
    std::string catalogue;
    for (const engine::SceneInfo& s : e.registeredScenes())
        catalogue += fmt::format("{}{} {}", catalogue.empty() ? "" : ", ", s.buildIndex, s.name);
    engine::Log::Info("scenes: {}", catalogue);
    std::optional<app::SoakDriver> soak;
    if (o.soak) soak.emplace(e, o.seed, *o.soak);
    if (!StartScene(e, o.scene)) {
        std::fprintf(stderr, "parkour: no scene '%s' (known: build indexes 0-%d and named scenes)\n",
                     o.scene.c_str(), e.sceneCountInBuildSettings() - 1);
        return 2;
    }

    if (o.adsTour) content::AdsLabTour::Begin(e);
    // A person at the window can take the network away (F9) and watch the game react.
    if (window) content::NetworkToggleKey::Ensure(e);

    std::optional<app::AutoplayBot> bot;
    if (o.level && o.autoplay)
        bot.emplace(e, *o.level, o.levels,
                    app::AutoplayBot::ParseHold(o.autoplayHold).value_or(app::AutoplayBot::Hold::None),
                    o.botSkill, o.seed);
    engine::Handle<content::RaceRecorder> recorder;
    if (!o.raceReport.empty() && o.level)
        recorder = &e.CreateObject("RaceRecorder").AddComponent<content::RaceRecorder>();
    std::optional<app::OpenWorldBot> walker;
    if (!o.level && o.autoplay)
        walker.emplace(e, e.activeScene().name,
                       app::AutoplayBot::ParseHold(o.autoplayHold) == app::AutoplayBot::Hold::Failed);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    double targetTime = o.seconds ? e.time() + *o.seconds : -1;
    double realLimit = o.seconds ? 10.0 * *o.seconds + 60.0 : -1;
    if (screenshot) render->SetDrawing(false);
#ifdef __EMSCRIPTEN__
    // In a page the browser runs the frames, one per animation frame; headless runs (node) loop below.
    if (window && !screenshot) {
        e.AddSystem(std::make_unique<engine::web::BrowserPage>(e));
        engine::web::RunMainLoop(
            [&] {
                if (e.application().quitRequested()) return false;
                // A page's autoplay (index.html?arg=--level&arg=1&arg=--autoplay) plays on to the
                // end window and stays there: the page lives on after the race.
                if (bot) bot->BeforeFrame();
                e.Tick(pacer.BeginFrame());
                return true;
            },
            [&] {
                e.prefs().Save();
                return 0;
            });
    }
#endif
    // A soak taps the menu's quit button too; its session runs on through a quit.
    for (long long frame = 0; (soak || !e.application().quitRequested()) && !g_interrupted; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (soak) {
            if (soak->done()) break;
            soak->BeforeFrame();
        }
        if (walker) {
            walker->BeforeFrame();
            if (walker->done() && !screenshot) break;  // a picture waits for its frame
        }
        if (bot) {
            bot->BeforeFrame();
            if (bot->done() && o.autoplay && !screenshot) break;
            if (o.stats) stats.Frame(e);
        }
        if (o.stats) stats.FirstFrame();
        if (o.seconds && (e.time() + 1e-9 >= targetTime || e.unscaledTime() >= realLimit)) break;
        if (screenshot) {
            // Only the last frame is drawn and kept.
            bool last = o.frames ? frame + 1 >= *o.frames
                                 : e.time() + o.frameDt * e.timeScale() + 1e-9 >= targetTime ||
                                       e.unscaledTime() + o.frameDt >= realLimit;
            if (last) render->CaptureNextFrame(o.screenshot);
            e.Tick();
            continue;
        }
        if (!window) {
            e.Tick();
            continue;
        }
        double dt = pacer.BeginFrame();
        e.Tick(dt);
        pacer.EndFrame(e.application().targetFrameRate);
    }
    app::allocations::SetCounting(false);  // the frames are over: the teardown is not one
    if (window && !screenshot && (o.showFrameTimes || o.stats) && pacer.frames() > 1)
        engine::Log::Info(
            "frames: {} in the window, main thread {:.2f} ms of CPU a frame ({:.3f} ms of it pacing)",
            pacer.frames(), pacer.cpuMsPerFrame(), pacer.pacingCpuMsPerFrame());
    if (screenshot && (!render->capturedFrame() || render->captureFailed())) {
        std::fprintf(stderr, "parkour: the screenshot was not written\n");
        return 1;
    }
    if (screenshot) {
        const engine::RenderStats& drawn = render->lastStats();
        engine::Log::Info("render: {} draw calls ({} for static geometry), {} instances", drawn.drawCalls,
                          drawn.staticDrawCalls, drawn.instances);
    }
    // Progress the run made and could not store is a failure, whatever the run's own result: it is
    // said last, so that it is the line a person or a script sees.
    const std::string unsaved = e.prefs().SaveForExit();
    auto result = [&]() -> int {
        if (o.digest) {
            fmt::print("digest: {:016x}\n", PoseDigest(e));
            if (int runners = engine::LayerMask::NameToLayer("Player"); runners >= 0)
                fmt::print("runners digest: {:016x}\n", PoseDigest(e, runners));
        }
        engine::Log::Info("parkour: ran {} frames, {:.2f} s of game time", e.frameCount(), e.time());
        if (soak) {
            fmt::print("{}\n", soak->SummaryLine());
            if (std::string failure = soak->FailureLine(); !failure.empty()) {
                fmt::print("{}\n", failure);
                return 1;
            }
            return 0;
        }
        if (walker) {
            fmt::print("{}\n", walker->ResultLine());
            return walker->succeeded() ? 0 : 1;
        }
        if (bot) {
            app::allocations::SetCounting(false);
            for (const std::string& line : bot->results()) fmt::print("{}\n", line);
            if (bot->results().empty()) fmt::print("{}\n", bot->ResultLine());
            if (o.stats) stats.Finish(e);
            if (o.autoplay && bot->finished()) {
                // The rest of the field runs on, to show how many opponents can finish this course.
                content::FieldResult field = content::RunFieldHome(e, 90.0);
                // The margin behind the winner (or ahead of the next runner home after a win).
                std::string margin;
                if (bot->winnerSeconds() >= 0.0)
                    margin = fmt::format("; the player {:.1f} s behind the winner",
                                         bot->raceSeconds() - bot->winnerSeconds());
                else if (field.firstAfterSeconds >= 0.0)
                    margin = fmt::format("; the player {:.1f} s ahead of the next runner",
                                         field.firstAfterSeconds);
                fmt::print("level {}: opponents finished {} of {} ({} before the player){}\n", *o.level,
                           field.finished(), field.opponents, field.finishedBefore, margin);
                stats.gameTime = e.time();  // the field's run is simulated time of the process too
            }
            if (recorder && !recorder->Write(o.raceReport, fmt::format("Level {} race report", *o.level)))
                return 1;
            if (o.autoplay) return bot->finished() ? 0 : 1;
        }
        return 0;
    };
    const int status = result();
    if (unsaved.empty()) return status;
    engine::Log::Error("parkour: {}", unsaved);
    if (o.quiet) std::fprintf(stderr, "parkour: %s\n", unsaved.c_str());
    return status != 0 ? status : 1;
}
