// The whole start as a phone makes it: the splash with the policy panel on the first start, the
// package's start order after accept, the hand-over to the main menu, and a second start that skips
// the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/NetworkToggleKey.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "monetization/AdConstants.h"
#include "monetization/PackageState.h"

namespace {

// Plays the game's start headless, with a store on disk that outlives any one engine. Launch
// builds a new engine over that store with the package state cleared, so the only thing one start
// passes to the next is what was saved. The tests drive the engine by ticks, then read the scene's
// objects, the captured log and the package's accepted flag. A case that needs a true first start
// has to drop the engine and then delete the store before it calls Launch.
class SplashSceneTest : public ::testing::Test {
protected:
    // The process id in the file name keeps test processes running at the same time off each
    // other's store. Leftovers are removed here too, since a run that died never reached the
    // destructor.
    SplashSceneTest()
        : prefsPath_((std::filesystem::temp_directory_path() /
                      ("splash-scene-" + std::to_string(::getpid()) + ".sqlite"))
                         .string()) {
        RemovePrefs();
    }
    // The engine goes first because it saves its store on the way out; deleting the files before
    // that would leave a new one behind.
    ~SplashSceneTest() override {
        game.reset();
        Reset();
        RemovePrefs();
    }
    static void Reset() { coinlume::ResetPackageState(); }
    // SQLite may keep side files next to the database, and a stale one must not meet a fresh
    // database. Removing a file that does not exist is no error.
    void RemovePrefs() {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(prefsPath_ + suffix);
    }
    // A start of the game from its first scene, as the program makes it.
    engine::Engine& Launch() {
        game.reset();
        Reset();
        game.emplace(engine::EngineOptions{.prefsPath = prefsPath_});
        content::RegisterPrefabs(*game);
        content::RegisterScenes(*game);
        game->LoadSceneImmediate(0);
        return *game;
    }
    // Gives up silently at the limit, so callers check the active scene afterwards. The limit
    // counts unscaled time, which a changed time scale does not stretch.
    void RunUntilScene(int buildIndex, double maxSeconds) {
        double until = game->unscaledTime() + maxSeconds;
        while (game->activeScene().buildIndex != buildIndex && game->unscaledTime() < until) game->Tick();
    }
    // Index of the first captured line containing the text, or -1 when there is none.
    long FirstLine(const std::string& text) const {
        auto lines = log.Texts();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }

    // Declared before the engine so that it is destroyed after it and still captures what the
    // teardown logs.
    engine::LogCapture log;
    std::optional<engine::Engine> game;

private:
    std::string prefsPath_;
};

TEST_F(SplashSceneTest, FirstStartWaitsAtThePolicyThenStartsThePackageAndHandsOverSecondStartSkipsIt) {
    engine::Engine& first = Launch();
    first.RunSeconds(5.f);
    engine::GameObject* panel = first.Find("PolicyPanel (Landscape)");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetComponent<engine::Canvas>()->enabled());
    EXPECT_NE(first.Find("MonetizationDebugger"), nullptr);
    EXPECT_FALSE(log.Contains("Initializing Coinlume"));
    EXPECT_FALSE(log.Contains("[Firebase] Initializing..."));
    EXPECT_FALSE(log.Contains("AttributionBridge: starting"));  // no tracking before the acceptance
    // Five seconds in, the bar has not moved: loading waits for the answer, not just for time.
    EXPECT_EQ(first.Find("LoadingBar")->GetComponent<engine::Image>()->fillAmount(), 0.f);
    EXPECT_EQ(first.activeScene().buildIndex, 0);
    EXPECT_NE(engine::EventSystem::current(first), nullptr);  // the panel's buttons can be tapped

    // Pressed directly, without pointer or key input; the panel test below covers those routes.
    first.Find("AcceptButton")->GetComponent<engine::Button>()->Press();
    double acceptedAt = first.time();
    first.RunSeconds(3.5f);
    // Half of the seven-second load: 3.5 / 7 = 50%.
    EXPECT_EQ(first.Find("LoadingText")->GetComponent<engine::Text>()->text, "50%");
    RunUntilScene(1, 10.0);
    EXPECT_EQ(first.activeScene().name, "MainMenu");
    // Seven seconds from acceptance to the menu, give or take three frames at 60 a second (0.05
    // s).
    EXPECT_NEAR(first.time() - acceptedAt, 7.0, 3.0 / 60.0);
    first.RunSeconds(8.f);
    const std::vector<std::string> order = {
        "Initializing Coinlume v4.4.0 Production",
        "[Firebase] Initializing...",
        "[Consent] Consent",
        "[Applovin] Initializing...",
        "[Applovin] Successfully initialized",
        "[Admob] Initializing...",
        "[Admob] Successfully initialized",
    };
    // Starting at -1 makes a missing line fail as well, since its index of -1 is never greater
    // than the previous one. With indexes 3, -1, 7 only the middle line fails, because the
    // comparison restarts from -1.
    long previous = -1;
    for (const std::string& line : order) {
        long at = FirstLine(line);
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
    EXPECT_TRUE(coinlume::AdConstants::PolicyAccepted());

    // Without this, the first start's lines would satisfy the check on the second.
    log.Clear();
    engine::Engine& second = Launch();
    second.Tick();
    EXPECT_EQ(second.Find("PolicyPanel (Landscape)"), nullptr);
    EXPECT_EQ(second.Find("MonetizationDebugger"), nullptr);
    EXPECT_TRUE(log.Contains("Initializing Coinlume"));
    RunUntilScene(1, 8.0);
    EXPECT_EQ(second.activeScene().name, "MainMenu");
}

// The policy panel by keys alone or by taps alone: the focus starts on Accept, the arrows reach the
// policy's page (the studio's address), Enter presses; Escape does not pass the question.
TEST_F(SplashSceneTest, ThePolicyPanelTakesKeysAsWellAsTaps) {
    struct Case {
        const char* what;
        std::vector<engine::Key> keys;  // pressed in turn, one frame each
        std::vector<const char*> taps;  // buttons tapped in turn
        // What must hold once all the input is done, not after each step.
        bool opensPolicy, accepts;
    };
    // The Escape row ends accepted because Space follows; that Escape alone changes nothing is
    // checked between the two keys.
    const Case cases[] = {
        {"Enter accepts", {engine::Key::Submit}, {}, false, true},
        {"Escape stays", {engine::Key::Back, engine::Key::Jump}, {}, false, true},
        {"the link by keys", {engine::Key::Left, engine::Key::Submit}, {}, true, false},
        {"the link, then accept",
         {engine::Key::Left, engine::Key::Submit, engine::Key::Right, engine::Key::Submit},
         {},
         true,
         true},
        {"taps", {}, {"PolicyButton", "AcceptButton"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();  // saves its store: the fresh start comes after
        RemovePrefs();
        engine::Engine& e = Launch();
        e.RunSeconds(1.f);
        engine::GameObject* accept = e.Find("AcceptButton");
        ASSERT_NE(accept, nullptr);
        engine::Transform* mark = nullptr;
        for (engine::Transform* child : accept->transform().children())
            if (child->gameObject().name == "Focus") mark = child;
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->gameObject().activeSelf()) << "the focus shows on Accept";
        // Singles out the Escape row, which needs a check between its keys. The size test also
        // keeps keys[0] from being read in the row that has only taps.
        if (c.keys.size() > 1 && c.keys[0] == engine::Key::Back) {
            e.input().QueueKeyDown(engine::Key::Back);
            e.Tick();
            EXPECT_FALSE(coinlume::AdConstants::PolicyAccepted()) << "Escape passes nothing";
            e.input().QueueKeyDown(engine::Key::Jump);  // Space presses as Enter does
            e.Tick();
        } else {
            for (engine::Key k : c.keys) {
                e.input().QueueKeyDown(k);
                e.Tick();
            }
        }
        for (const char* name : c.taps) {
            engine::Vec2 at = e.Find(name)->GetComponent<engine::RectTransform>()->GetWorldRect().center();
            // Press and release are queued together, so a single frame sees the whole tap.
            e.input().QueuePointer({1, engine::PointerPhase::Down, at});
            e.input().QueuePointer({1, engine::PointerPhase::Up, at});
            e.Tick();
        }
        e.Tick();
        bool opened = !e.application().openedUrls().empty();
        EXPECT_EQ(opened, c.opensPolicy);
        if (opened) {
            EXPECT_EQ(e.application().openedUrls()[0], "https://parkourrooftops.games/privacy-policy");
        }
        EXPECT_EQ(coinlume::AdConstants::PolicyAccepted(), c.accepts);
        // Accepting disables the panel's canvas but leaves the object in the scene, so the flag is
        // checked here; a start after acceptance has no such object at all.
        EXPECT_EQ(!e.Find("PolicyPanel (Landscape)")->GetComponent<engine::Canvas>()->enabled(), c.accepts);
    }
}

TEST(NetworkToggleKeyTest, TheKeyCutsAndRestoresTheSimulatedNetwork) {
    engine::Engine e;
    content::NetworkToggleKey::Ensure(e);
    auto press = [&] {
        e.input().QueueKeyDown(engine::Key::NetworkToggle);
        e.Tick();
        return coinlume::AdConstants::InternetAvailable();
    };
    // Starts from a known connected state, so the first press must cut the network and the second
    // bring it back.
    e.application().OverrideReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_FALSE(press());
    EXPECT_TRUE(press());
    // A repeated Ensure hands back the object already in the scene.
    EXPECT_EQ(&content::NetworkToggleKey::Ensure(e), e.FindObjectOfType<content::NetworkToggleKey>());
}

}  // namespace
