// The simulator run as a person runs it: the typo in a setting ends the run with exit 2 and the
// nearest key, `--summary-json -` writes JSON lines alone, an unwritable output is refused before
// anything is played, and the seeds of the player and of the networks are separate.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The exit code stays -1 when the command could not be started or did not exit normally, so it
// can't be mistaken for a code the program returned.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Gives each test a directory named after the process, with the program's data in it, and removes
// it afterwards. Runs within one test share that data directory.
class SimulatorCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("parkour-simcmd-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // popen hands back only one stream, so standard output comes through the pipe and standard
    // error goes to a file, which each run overwrites. The command passes through a shell, so
    // arguments and paths must be written as the shell expects them.
    Outcome Run(const std::string& arguments) {
        std::string errPath = (dir_ / "stderr.txt").string();
        std::string command = std::string(PARKOUR_EXECUTABLE) + " --headless --data-dir " +
                              (dir_ / "data").string() + " " + arguments + " 2>" + errPath;
        Outcome outcome;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return outcome;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) outcome.out.append(buffer, n);
        // pclose waits for the command to end, so the error file is complete when it is read
        // below. It returns a wait status, which has to be decoded before it can be compared with
        // an exit code.
        int status = pclose(pipe);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errPath);
        std::stringstream text;
        text << in.rdbuf();
        outcome.err = text.str();
        return outcome;
    }
    // Returns the full path, ready to be put into a command line; the file is already closed by
    // then.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    static std::vector<json> JsonLines(const std::string& text) {
        std::vector<json> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line));  // throws on a log line
        return lines;
    }
    fs::path dir_;
};

TEST_F(SimulatorCommandTest, SettingsItCannotHonourEndTheRunWithExit2) {
    // The session option comes last with a default, so most rows omit it. The final row sets it to
    // an empty text to try the simulator's options without a session.
    struct Case {
        std::string arguments;
        int exitCode;
        std::string says;
        std::string session = "--simulate-session 30m ";
    };
    const std::string typo = Write("typo.json", R"({"AdsSettings": "{\"NextInterstitalDelay\": 8}"})");
    // The codes differ by cause: 2 for options or settings that are refused, 1 for an output file
    // that can't be opened.
    const Case cases[] = {
        {"--summary-json - --remote-config " + typo, 2,
         "parkour: --remote-config " + typo +
             ": NextInterstitalDelay: unknown; did you mean NextInterstitialDelay?\n"},
        {"--summary-json - --ads-setting NextInterstitalDelay=8", 2,
         "parkour: --ads-setting NextInterstitalDelay: unknown; did you mean NextInterstitialDelay?\n"},
        {"--summary-json " + (dir_ / "no/such/dir.jsonl").string(), 1,
         "parkour: --summary-json: cannot open " + (dir_ / "no/such/dir.jsonl").string() + " for writing\n"},
        {"--frames 2 --days 3", 2, "parkour: the session simulator's options need --simulate-session\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Outcome out = Run(c.session + c.arguments);
        EXPECT_EQ(out.exitCode, c.exitCode);
        // The whole error text is compared, so an extra log line fails the row as much as a wrong
        // message does.
        EXPECT_EQ(out.err, c.says);  // one line, nothing played before it
        EXPECT_EQ(out.out, "");
    }
}

TEST_F(SimulatorCommandTest, TheSummaryIsJsonAloneAndTheSeedsAreSeparate) {
    // Plays one session and returns its first line without cpu_seconds, which measures the machine
    // and would differ between equal runs. at(0) throws if nothing was written, where [0] would be
    // undefined.
    auto play = [&](const std::string& seeds) {
        Outcome out =
            Run("--simulate-session 60s --scene ads-lab --summary-json - --ads-setting "
                "NextInterstitialDelay=5 " +
                seeds);
        EXPECT_EQ(out.exitCode, 0) << out.err;
        std::vector<json> lines = JsonLines(out.out);
        EXPECT_EQ(lines.size(), 2u);
        json session = lines.at(0);
        session["figures"].erase("cpu_seconds");
        return session;
    };
    json a = play("--player-seed 3 --network-seed 8");
    EXPECT_EQ(a["schema"], 1);
    EXPECT_EQ(a["ads_settings"]["NextInterstitialDelay"], 5);
    EXPECT_EQ(a["seeds"]["player"], 3);
    EXPECT_EQ(a["seeds"]["network"], 8);
    EXPECT_GT(a["figures"]["impressions"].get<int>(), 0);
    EXPECT_TRUE(a["figures"]["held_back"].contains("pacing_gate"));
    EXPECT_EQ(play("--player-seed 3 --network-seed 8"), a);  // the same seeds play the same session
    json otherPlayer = play("--player-seed 4 --network-seed 8");
    // Only the figures are compared: the whole lines would differ through the recorded player seed
    // alone and prove nothing about the play.
    EXPECT_NE(otherPlayer["figures"], a["figures"]);
}

// The placements the ads manager holds back are counted by the rule that held them.
TEST_F(SimulatorCommandTest, PlacementsHeldBackAreCountedByRule) {
    // Scene, length and seed are fixed, so the three runs below differ only in the arguments
    // passed in.
    auto figures = [&](const std::string& arguments) {
        Outcome out = Run("--simulate-session 60s --scene ads-lab --summary-json - --seed 8 " + arguments);
        EXPECT_EQ(out.exitCode, 0) << out.err;
        return JsonLines(out.out).at(0);
    };
    json normal = figures("");
    EXPECT_EQ(normal["figures"]["held_back"]["master_switch"], 0);
    EXPECT_EQ(normal["figures"]["held_back"]["connectivity"], 0);
    const std::string page = (dir_ / "off.html").string();
    json off = figures("--ads-setting ShowAllAds=false --session-report " + page);
    EXPECT_GT(off["figures"]["held_back"]["master_switch"].get<int>(), 0);
    // The page shows the settings in effect and the count beside the timeline.
    std::ifstream in(page);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("<h2>Ad settings in effect</h2>"), std::string::npos);
    // The expected count comes from the JSON line of the same run, so the page and the summary
    // must agree.
    EXPECT_NE(
        html.find(fmt::format("master_switch {};", off["figures"]["held_back"]["master_switch"].get<int>())),
        std::string::npos);
    json offline = figures("--offline");
    EXPECT_EQ(offline["offline"], true);
    EXPECT_GT(offline["figures"]["held_back"]["connectivity"].get<int>(), 0);
    // Ties two separate counts together: offline, each placement held back for connectivity must
    // be a rewarded ad that the player asked for.
    EXPECT_EQ(offline["figures"]["rewarded_asked_offline"], offline["figures"]["held_back"]["connectivity"]);
    EXPECT_EQ(offline["figures"]["fullscreen_ads"], 0);
}

}  // namespace
