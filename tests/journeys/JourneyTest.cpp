/*
 * Runs the whole game headless inside a test and drives it through a scripted player. Launch
 * builds an engine on a preference file in the test's own folder, and Quit saves and tears it
 * down, so a second Launch in the same test finds what the first one stored. The helpers for
 * menus, racing and steering act through the current player, and those that can fail hand back the
 * first failed step. TearDown reports the outcome while the player still exists, and the
 * destructor then quits and deletes the folder.
 */
#include "journeys/JourneyTest.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/CourseSteering.h"
#include "content/NetworkToggleKey.h"
#include "content/SceneCatalog.h"
#include "engine/prefs/PreferenceStore.h"
#include "gameplay/PlayerScript.h"
#include "monetization/PackageState.h"
#include "sdk/firebase/Simulation.h"

namespace journey {
namespace {

// There is no current test outside a running one, hence the fallback name. The name goes into both
// the folder and the report line.
std::string JourneyName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? info->name() : "unnamed";
}

// The first failure of the running test, on one line.
std::string FirstFailure() {
    // Needs a running test, as there is no null check here; TearDown is its one caller.
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (!part.failed()) continue;
        std::string text = part.message();
        // Assertion messages span several lines, and the report keeps one line per journey.
        for (char& c : text)
            if (c == '\n') c = ' ';
        return text;
    }
    return "failed";
}

}  // namespace

// The process id keeps parallel runs of the same test apart. Leftovers are removed first so that
// each journey begins with an empty store, and the error codes keep file system failures from
// throwing.
JourneyTest::JourneyTest() {
    log.emplace();
    dataDir_ = std::filesystem::temp_directory_path() /
               fmt::format("parkour-journey-{}-{}", JourneyName(), static_cast<long>(getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    std::filesystem::create_directories(dataDir_, ec);
}

// Quit comes first because it still saves preferences into the folder removed below.
JourneyTest::~JourneyTest() {
    Quit();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void JourneyTest::Launch(const Start& start) {
    Quit();
    coinlume::ResetPackageState();  // a fresh process: nothing of the package survives
    engine::EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.prefsPath = (dataDir_ / "prefs.sqlite").string();
    engine_ = std::make_unique<engine::Engine>(options);
    engine::Engine& game = *engine_;
    if (start.offline) game.application().OverrideReachability(engine::NetworkReachability::NotReachable);
    if (!start.remoteConfig.empty()) {
        std::filesystem::path file = dataDir_ / "remote.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader reads it.
        std::ofstream(file) << start.remoteConfig;
        std::string why;
        ASSERT_TRUE(firebase::LoadRemoteConfigFile(game, file.string(), &why)) << why;
    }
    content::RegisterPrefabs(game);
    content::RegisterScenes(game);
    game.LoadSceneImmediate(0);
    if (start.networkKey) content::NetworkToggleKey::Ensure(game);
    player_ = std::make_unique<ScriptedPlayer>(game);
}

// Does nothing without an engine, so Launch and the destructor can both call it. The player's
// seconds are added before it is destroyed, and the player goes before the engine it was built on.
void JourneyTest::Quit() {
    if (!engine_) return;
    earlierSeconds_ += player_->seconds();
    engine_->prefs().Save();
    player_.reset();
    engine_.reset();
    coinlume::ResetPackageState();
}

// With 30 s from closed launches and 12 s in the running one, this gives 42.
double JourneyTest::gameSeconds() const {
    return earlierSeconds_ + (player_ ? player_->seconds() : 0.0);
}

::testing::AssertionResult JourneyTest::ToMenu() {
    ScriptedPlayer& p = player();
    // Either may come first: once the policy has been accepted in this store, a later launch skips
    // it.
    if (auto seen = p.WaitFor("the privacy policy or the menu",
                              [&] { return p.Sees("AcceptButton") || e().activeScene().name == "MainMenu"; });
        !seen)
        return seen;
    if (p.Sees("AcceptButton"))
        if (auto tapped = p.Tap("AcceptButton"); !tapped) return tapped;
    return p.WaitForScene("MainMenu");
}

::testing::AssertionResult JourneyTest::StartRace() {
    ScriptedPlayer& p = player();
    if (auto r = p.TapWhenShown("GameStartButton"); !r) return r;
    if (auto r = p.TapWhenShown("StartBtn"); !r) return r;
    return p.WaitForControl("PauseButton");
}

::testing::AssertionResult JourneyTest::LaunchIntoLevelOne() {
    Launch();
    if (auto r = ToMenu(); !r) return r;
    if (auto r = player().Tap("PlayButton"); !r) return r;
    if (auto r = player().WaitForScene("Level1"); !r) return r;
    return StartRace();
}

// The steering object is shared with the callback, so it outlives this call and keeps its state
// between frames. The callback belongs to the current player; after another Launch, Steer has to
// be called again.
void JourneyTest::Steer(float skill, bool declineZones) {
    auto steering = std::make_shared<app::CourseSteering>(skill, 1);
    ScriptedPlayer& p = player();
    p.SetHands([this, steering, declineZones, &p] {
        // A person taps the zipline button as soon as it shows, and says no thanks to the zones'
        // offers unless the journey answers them itself.
        for (const char* button : {"ZiplineButton", "SkipCharacterButton", "SkipEnvButton"})
            if (p.Sees(button) && (declineZones || std::string_view(button) == "ZiplineButton")) {
                // One tap uses up this turn of the hands, so the joystick is left as it was.
                p.Tap(button);
                return;
            }
        // Looked up on each turn, since a scene change can replace the runner.
        auto* runner = e().FindObjectOfType<gameplay::PlayerScript>();
        if (!runner || !p.Sees("PauseButton")) {
            p.LiftJoystick();
            return;
        }
        p.DragJoystick(steering->Deflection(e(), *runner, e().deltaTime()));
    });
}

// The callback is cleared before the lift, so it cannot drag the stick again afterwards.
void JourneyTest::HandsOff() {
    player().SetHands({});
    player().LiftJoystick();
}

// Also 0 when the scene has no runner.
double JourneyTest::RunnerZ() {
    auto* runner = e().FindObjectOfType<gameplay::PlayerScript>();
    return runner ? runner->transform().position().z : 0.0;
}

int JourneyTest::GoldShown() {
    for (const char* name : {"CoinText", "GoldText"}) {
        std::string text = player().TextOf(name);
        // The empty check matters: an empty text has no non-digit either, and stoi would throw on
        // it. Text with anything but digits is passed over for the next counter.
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(text);
    }
    return -1;
}

std::string JourneyTest::RunnerModel() {
    auto* runner = e().FindObjectOfType<gameplay::PlayerScript>();
    if (!runner) return "";
    for (engine::Transform* part : runner->transform().children())
        if (part->gameObject().name == "Model" && !part->children().empty())
            return part->children().front()->gameObject().name;
    return "";
}

// Takes the slot's last child, where RunnerModel takes the first one under "Model".
std::string JourneyTest::StageRunner() {
    engine::GameObject* slot = e().Find("PreviewSlot");
    if (!slot || slot->transform().children().empty()) return "";
    return slot->transform().children().back()->gameObject().name;
}

void JourneyTest::TearDown() {
    std::string line =
        HasFailure() ? fmt::format("journey {}: {}", JourneyName(), FirstFailure())
                     : fmt::format("journey {}: ok in {:.1f} s of game time", JourneyName(), gameSeconds());
    std::printf("%s\n", line.c_str());
    // The environment variable wins over the built-in path. Set but empty, it turns the file off,
    // because only an unset variable falls back to the default.
    const char* path = std::getenv("PARKOUR_JOURNEY_LOG");
#ifdef PARKOUR_JOURNEY_LOG
    if (!path) path = PARKOUR_JOURNEY_LOG;
#endif
    if (path && *path) {
        // One write per line: parallel test processes may append to the same file.
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
}

}  // namespace journey
