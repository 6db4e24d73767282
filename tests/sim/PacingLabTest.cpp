// The simulator's tool side with a stand-in host that "plays" a session by writing a few events:
// the JSON lines carry the schema, the seeds and the settings; strict files and unwritable outputs
// end the run before anything is played; days go on while the player returns.
#include "sim/PacingLab.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// SetUp builds a host whose play step notes each plan it is given and returns one fixed log, so
// plans_ tells a test how many sessions the lab asked for, in which order and with which seeds,
// while Lines() shows what the lab wrote about them.
class PacingLabTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory. Tests within one process reuse the path, which is why TearDown removes it
        // with everything in it.
        dir_ = fs::temp_directory_path() / ("parkour-lab-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        o_.simulateSession = 600;
        o_.dataDir = (dir_ / "data").string();
        o_.simulator.summaryJson = (dir_ / "out.jsonl").string();
        host_.play = [this](const sim::SessionPlan& plan, std::string&) {
            plans_.push_back(plan);
            app::SessionLog log;
            log.duration = 300;
            // `adsPerSession` interstitials, each 5 s on screen and paid 0.01.
            for (int i = 0; i < adsPerSession_; ++i) {
                // With three ads the shows fall at 10, 30 and 50 s and the closes at 15, 35 and 55
                // s. The spans stay apart, so 15 of the 300 s are covered and the expected shares
                // can be worked out by hand.
                double t = 10.0 + 20.0 * i;
                log.events.push_back(
                    {.t = t, .kind = "show", .format = "Interstitial", .sdk = "MAX", .network = "AppLovin"});
                log.events.push_back({.t = t,
                                      .kind = "paid",
                                      .format = "Interstitial",
                                      .sdk = "MAX",
                                      .network = "AppLovin",
                                      .value = 0.01});
                log.events.push_back({.t = t + 5,
                                      .kind = "close",
                                      .format = "Interstitial",
                                      .sdk = "MAX",
                                      .network = "AppLovin"});
                log.spans.push_back({.lane = "fullscreen", .start = t, .end = t + 5});
            }
            // The value is text here, while the summary test expects the number 10 under
            // ads_settings.
            log.adsSettings = {{"NextInterstitialDelay", "10"}};
            log.heldBack = {{"pacing_gate", 3}};
            log.player = {{"levels ended", 2}};
            // The remote record the session would read.
            if (!plan.remoteConfig.empty()) {
                // The text is kept while the session plays, so a test can look at it after the run
                // whether or not the file is still there.
                std::ifstream in(plan.remoteConfig);
                readConfigs_.emplace_back(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
            }
            return std::optional<app::SessionLog>(log);
        };
        host_.writeReport = [](const app::SessionLog&, std::string&) { return true; };
        host_.describe = [](const app::SessionLog&) { return std::string(); };
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The file is read afresh on each call. A line that is not JSON makes parse throw, which fails
    // the test, and a missing file gives an empty list.
    std::vector<json> Lines() const {
        std::vector<json> out;
        std::ifstream in(dir_ / "out.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the path is handed out.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }

    fs::path dir_;
    app::LaunchOptions o_;
    sim::LabHost host_;
    std::vector<sim::SessionPlan> plans_;
    std::vector<std::string> readConfigs_;
    int adsPerSession_ = 3;
};

TEST_F(PacingLabTest, TheSummaryRecordsTheSettingsSeedsAndFigures) {
    // The two seeds differ on purpose: o_.seed must arrive as the network seed and playerSeed as
    // the player's, and equal values would hide a swap.
    o_.seed = 9;
    o_.simulator.playerSeed = 4;
    o_.offline = true;
    o_.deviceMemoryMB = 2048;
    o_.simulator.adsSettings = {"NextInterstitialDelay=10"};
    ASSERT_EQ(sim::RunPacingLab(o_, host_), 0);
    ASSERT_EQ(plans_.size(), 1u);
    EXPECT_EQ(plans_[0].playerSeed, 4u);
    EXPECT_EQ(plans_[0].networkSeed, 9u);
    EXPECT_EQ(plans_[0].reactions, nullptr);  // one day without --player-reacts: the planned length
    ASSERT_EQ(readConfigs_.size(), 1u);
    // The settings are a JSON text held in a string of the outer JSON, so the inner quote appears
    // in the file with a backslash before it.
    EXPECT_NE(readConfigs_[0].find("NextInterstitialDelay\\\":10"), std::string::npos) << readConfigs_[0];
    std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const json& s = lines[0];
    EXPECT_EQ(s["schema"], sim::kSummarySchema);
    EXPECT_EQ(s["type"], "session");
    EXPECT_EQ(s["seeds"]["player"], 4);
    EXPECT_EQ(s["seeds"]["network"], 9);
    EXPECT_EQ(s["offline"], true);
    EXPECT_EQ(s["device_memory_mb"], 2048);
    EXPECT_EQ(s["ads_settings"]["NextInterstitialDelay"], 10);
    EXPECT_EQ(s["ads_settings_given"]["NextInterstitialDelay"], 10);
    EXPECT_FALSE(s["build_commit"].get<std::string>().empty());
    EXPECT_EQ(s["player"]["reactions"]["quit_after_ad"], 0.02);
    EXPECT_EQ(s["player"]["fail_per_level"], 0.3);
    const json& f = s["figures"];
    // Three payments of 0.01 add up to 0.03 only within rounding, hence the tolerant comparison.
    // Three ads in 300 s, or five minutes, make 0.6 a minute.
    EXPECT_DOUBLE_EQ(f["revenue"].get<double>(), 0.03);
    EXPECT_EQ(f["fullscreen_ads"], 3);
    EXPECT_DOUBLE_EQ(f["fullscreen_per_minute"].get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(f["share_under_fullscreen"].get<double>(), 15.0 / 300.0);
    EXPECT_EQ(f["held_back"]["pacing_gate"], 3);
    EXPECT_EQ(f["by_format"]["Interstitial"]["impressions"], 3);
    EXPECT_EQ(lines[1]["type"], "user");
    EXPECT_EQ(lines[1]["retained_d1"], nullptr);  // one day cannot tell
}

TEST_F(PacingLabTest, BadSettingsAndOutputsEndTheRunBeforeAnythingIsPlayed) {
    struct Case {
        const char* what;
        std::function<void(app::LaunchOptions&)> set;
        int exitCode;
    };
    // The inner key lacks an "i" but the JSON is well formed, so only a check of the setting names
    // can refuse it.
    const std::string typo = Write("typo.json", R"({"AdsSettings": "{\"NextInterstitalDelay\": 8}"})");
    const std::string badProfile =
        Write("profile.json", R"({"max": {"formats": {"interstitial": {"ecmp": {}}}}})");
    // Exit code 2 stands for input that is refused and 1 for an output that cannot be written.
    // Some setters hold references to the paths above and to the fixture, so they must not outlive
    // this test.
    const Case cases[] = {
        {"a typo in the remote config", [&](app::LaunchOptions& o) { o.remoteConfig = typo; }, 2},
        {"a typo in the profile", [&](app::LaunchOptions& o) { o.adsProfile = badProfile; }, 2},
        {"a typo in a single setting",
         [](app::LaunchOptions& o) { o.simulator.adsSettings = {"ShowAllAd=true"}; }, 2},
        {"an unknown reaction", [](app::LaunchOptions& o) { o.simulator.reactions = {"quit_after_adz=0.1"}; },
         2},
        {"a chance above 1", [](app::LaunchOptions& o) { o.simulator.reactions = {"return_base=1.5"}; }, 2},
        {"a typo in a compared file",
         [&](app::LaunchOptions& o) {
             // The good file comes first. A lab that checked each file only when its turn came
             // would play a session before it met the typo, and plans_ would not be empty.
             o.simulator.compareSettings = {Write("ok.json", "{}"), typo};
         },
         2},
        {"an unwritable summary",
         [&](app::LaunchOptions& o) { o.simulator.summaryJson = (dir_ / "no/such.jsonl").string(); }, 1},
        {"an unwritable page",
         [&](app::LaunchOptions& o) { o.sessionReport = (dir_ / "no/such.html").string(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so the fault of one does not carry over to the next.
        app::LaunchOptions o = o_;
        c.set(o);
        EXPECT_EQ(sim::RunPacingLab(o, host_), c.exitCode);
        EXPECT_TRUE(plans_.empty());
    }
}

TEST_F(PacingLabTest, DaysGoOnWhileThePlayerReturns) {
    o_.simulator.days = 8;
    // Always back: eight sessions, each with seeds of its own and the levels carried over.
    o_.simulator.reaction.returnBase = 1.0;
    // A base of 1 is not enough by itself: the drop per ad or the cap could still pull the chance
    // below 1, and the run might end early.
    o_.simulator.reaction.returnDropPerAd = 0.0;
    o_.simulator.reaction.returnMax = 1.0;
    ASSERT_EQ(sim::RunPacingLab(o_, host_), 0);
    ASSERT_EQ(plans_.size(), 8u);
    EXPECT_EQ(plans_[0].playerSeed, 1u);  // day 1 is the plain session of the seed
    EXPECT_NE(plans_[1].playerSeed, plans_[0].playerSeed);
    EXPECT_NE(plans_[1].networkSeed, plans_[2].networkSeed);
    EXPECT_NE(plans_[0].reactions, nullptr);
    EXPECT_EQ(plans_[1].startLevel, 3);
    // Two levels a day would, by plain adding, lead from 3 on the second day to 15 on the eighth.
    // The expected 10 shows that the start level is held below that sum.
    EXPECT_EQ(plans_[7].startLevel, 10);
    json user = Lines().back();
    EXPECT_EQ(user["days_played"], 8);
    EXPECT_EQ(user["retained_d1"], true);
    // Day 8 is seven days after day 1, so eight days is the shortest run that can answer this.
    EXPECT_EQ(user["retained_d7"], true);
    EXPECT_DOUBLE_EQ(user["revenue"].get<double>(), 8 * 0.03);
    // Never back: one session; a d7 retention needs more than seven days to be known.
    plans_.clear();
    o_.simulator.days = 3;
    o_.simulator.reaction.returnBase = 0.0;
    // Growth is cleared as well, or a later day could have a chance above zero in spite of the
    // zero base.
    o_.simulator.reaction.returnGrowthPerDay = 0.0;
    ASSERT_EQ(sim::RunPacingLab(o_, host_), 0);
    EXPECT_EQ(plans_.size(), 1u);
    user = Lines().back();
    EXPECT_EQ(user["retained_d1"], false);
    // Null means not known and false means known not to have returned. Three days settle the first
    // day's return but not the seventh's.
    EXPECT_EQ(user["retained_d7"], nullptr);
}

TEST_F(PacingLabTest, AComparisonPlaysEverySettingOverTheSameSeeds) {
    o_.simulator.compareSettings = {Write("a.json", "{}"), Write("b.json", R"({"AdsSettings": "{}"})")};
    o_.simulator.seeds = "3-5";
    ASSERT_EQ(sim::RunPacingLab(o_, host_), 0);
    // Two files times the seeds 3, 4 and 5 make six sessions, the first file's three before the
    // second's, so plans i and i + 3 share a seed.
    ASSERT_EQ(plans_.size(), 6u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(plans_[i].playerSeed, plans_[i + 3].playerSeed);
    EXPECT_EQ(plans_[0].playerSeed, 3u);
    std::vector<json> lines = Lines();
    // Each of the six plays leaves a session line and a user line. The setting index counts from
    // 0, so the last line belongs to 1.
    EXPECT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.back()["setting"], 1);
    o_.simulator.seeds = "5-3";
    EXPECT_EQ(sim::RunPacingLab(o_, host_), 2);
}

}  // namespace
