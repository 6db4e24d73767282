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
#include "engine/present/Text.h"
#include "monetization/AdConstants.h"
#include "monetization/PackageState.h"

namespace {

// Holds one preferences file for the whole test, so a second Launch finds the acceptance the first
// one stored. The process id in the file name keeps test processes that run side by side apart.
class SplashSceneTest : public ::testing::Test {
protected:
    SplashSceneTest()
        : prefsPath_((std::filesystem::temp_directory_path() /
                      ("splash-scene-" + std::to_string(::getpid()) + ".sqlite"))
                         .string()) {
        RemovePrefs();
    }
    // The engine goes first by hand: as a member it would outlive this body and still exist while
    // its preferences files are removed.
    ~SplashSceneTest() override {
        game.reset();
        Reset();
        RemovePrefs();
    }
    static void Reset() { coinlume::ResetPackageState(); }
    // SQLite may leave journal files beside the database, so they go too, or a later start could
    // meet remains of an earlier one. A missing file is no error for remove.
    void RemovePrefs() {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(prefsPath_ + suffix);
    }
    // A start of the game from its first scene, as the program makes it.
    engine::Engine& Launch() {
        // The old engine ends before the new one opens the same preferences path. Resetting the
        // package state makes the launch act like a new process, while the preferences stay on
        // disk.
        game.reset();
        Reset();
        game.emplace(engine::EngineOptions{.prefsPath = prefsPath_});
        content::RegisterPrefabs(*game);
        content::RegisterScenes(*game);
        game->LoadSceneImmediate(0);
        return *game;
    }
    // Ticks until the scene is active or the time is up. It reports nothing on a timeout, so the
    // caller must check the scene afterwards.
    void RunUntilScene(int buildIndex, double maxSeconds) {
        double until = game->unscaledTime() + maxSeconds;
        while (game->activeScene().buildIndex != buildIndex && game->unscaledTime() < until) game->Tick();
    }
    // Gives the index of the first captured line that contains the text, or -1 if none does.
    long FirstLine(const std::string& text) const {
        auto lines = log.Texts();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }

    // Captures across launches, so a test that asks about the second start must clear it first.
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
    EXPECT_EQ(first.Find("LoadingBar")->GetComponent<engine::Image>()->fillAmount(), 0.f);
    EXPECT_EQ(first.activeScene().buildIndex, 0);
    EXPECT_NE(engine::EventSystem::current(first), nullptr);  // the panel's buttons can be tapped

    first.Find("AcceptButton")->GetComponent<engine::Button>()->Press();
    double acceptedAt = first.time();
    // Half of the 7 s that loading takes after the acceptance, hence the 50% expected next.
    first.RunSeconds(3.5f);
    EXPECT_EQ(first.Find("LoadingText")->GetComponent<engine::Text>()->text, "50%");
    RunUntilScene(1, 10.0);
    EXPECT_EQ(first.activeScene().name, "MainMenu");
    // The tolerance is three frames at 60 per second, 0.05 s.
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
    // A line that was not logged yields -1, which is never greater than the previous index, so
    // absence fails as well as a wrong order.
    long previous = -1;
    for (const std::string& line : order) {
        long at = FirstLine(line);
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
    EXPECT_TRUE(coinlume::AdConstants::PolicyAccepted());

    // Without this, the package line from the first start would satisfy the check on the second.
    log.Clear();
    engine::Engine& second = Launch();
    second.Tick();
    EXPECT_EQ(second.Find("PolicyPanel (Landscape)"), nullptr);
    EXPECT_EQ(second.Find("MonetizationDebugger"), nullptr);
    EXPECT_TRUE(log.Contains("Initializing Coinlume"));
    RunUntilScene(1, 8.0);
    EXPECT_EQ(second.activeScene().name, "MainMenu");
}

// With the network overridden as reachable, the first press must cut it and the second restore it.
// The last check calls Ensure again and expects the object that already exists, not another one.
TEST(NetworkToggleKeyTest, TheKeyCutsAndRestoresTheSimulatedNetwork) {
    engine::Engine e;
    content::NetworkToggleKey::Ensure(e);
    auto press = [&] {
        e.input().QueueKeyDown(engine::Key::NetworkToggle);
        e.Tick();
        return coinlume::AdConstants::InternetAvailable();
    };
    e.application().OverrideReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_FALSE(press());
    EXPECT_TRUE(press());
    EXPECT_EQ(&content::NetworkToggleKey::Ensure(e), e.FindObjectOfType<content::NetworkToggleKey>());
}

}  // namespace
