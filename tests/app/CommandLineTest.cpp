// A file named on the command line is what the person asked for: when it cannot be used the program
// says so in one line naming the file and exits 2 before anything runs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

Outcome RunParkour(const std::string& arguments) {
    std::string command = std::string(PARKOUR_EXECUTABLE) + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
    int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class CommandLineFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("parkour-cli-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "a-folder.json");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Common() const { return "--headless --quiet --data-dir " + (dir_ / "data").string(); }
    fs::path dir_;
};

TEST_F(CommandLineFiles, UnusableFilesEndTheRunWithOneLineNamingThem) {
    struct Case {
        const char* option;
        std::string file;
        const char* reason;
    };
    const Case cases[] = {
        {"--ads-profile", Path("missing.json"), "cannot be read"},
        {"--ads-profile", Path("a-folder.json"), "cannot be read"},
        {"--ads-profile", Write("broken.json", "{\"gma\": {"), "not valid JSON"},
        {"--ads-profile", Write("huge.json", "{\"gma\": {\"seed\": 1e999}}"), "not valid JSON"},
        {"--ads-profile", Write("list.json", "[1, 2]"), "JSON object"},
        {"--ads-profile", Write("large.json", "{\"gma\": \"" + std::string(17 << 20, 'x') + "\"}"),
         "larger than"},
        {"--remote-config", Path("missing.json"), "cannot be opened"},
        {"--remote-config", Write("rc-broken.json", "{\"AdsSettings\": "), "not valid JSON"},
        {"--remote-config", Write("rc-nested.json", "{\"AdsSettings\": {\"ShowAllAds\": false}}"),
         "is not a string, number or boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.file);
        Outcome out = RunParkour(Common() + " --frames 2 " + c.option + " " + c.file);
        EXPECT_EQ(out.exitCode, 2);
        EXPECT_NE(out.output.find(c.file), std::string::npos) << out.output;
        EXPECT_NE(out.output.find(c.reason), std::string::npos) << out.output;
        // One line, nothing of the run after it.
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
    }
}

TEST_F(CommandLineFiles, UsableFilesRunEvenWithBadFields) {
    // An unknown key with an escape sequence in it: the warning shows it escaped, not to the terminal.
    std::string profile =
        Write("profile.json",
              "{\"gma\": {\"formats\": {\"banner\": {\"fillRate\": 7}}}, \"\\u001b[2Jx\\u0007\": 1}");
    std::string remote = Write("remote.json", "{\"AdsSettings\": \"{\\\"ShowAllAds\\\": true}\"}");
    Outcome out = RunParkour("--headless --data-dir " + (dir_ / "data").string() +
                             " --frames 2 --ads-profile " + profile + " --remote-config " + remote);
    EXPECT_EQ(out.exitCode, 0) << out.output;
    EXPECT_NE(out.output.find("unknown key"), std::string::npos) << out.output;
    EXPECT_EQ(out.output.find_first_of("\x1b\x07"), std::string::npos) << out.output;
}

}  // namespace

namespace {

// A short soak of every scene under faulty ad networks: no crash, no leak (the sanitizers end the
// run with an error), and no error line that is not an injected fault's. Odd seeds keep AdMob from
// ever initialising, even ones let both networks run.
TEST_F(CommandLineFiles, AShortSoakEndsCleanly) {
    for (const char* seed : {"1", "2"}) {
        SCOPED_TRACE(seed);
        Outcome out = RunParkour(Common() + " --soak 30 --seed " + seed);
        EXPECT_EQ(out.exitCode, 0) << out.output;
        EXPECT_NE(out.output.find("soak: frames 1800, scenes visited"), std::string::npos) << out.output;
    }
}

}  // namespace

namespace {

TEST_F(CommandLineFiles, SessionOptionsThatCannotWorkEndTheRunWithOneLine) {
    struct Case {
        std::string arguments;
        int exitCode;
        const char* says;
    };
    const std::string report = " --session-report " + Path("r.html");
    const Case cases[] = {
        {"--simulate-session ten" + report, 2, "is not a length"},
        {"--simulate-session 0" + report, 2, "is not a length"},
        {"--simulate-session 30", 2, "needs --session-report"},
        {report, 2, "need --simulate-session"},
        {"--simulate-session 30" + report + " --compare-remote-config " + Path("missing.json") + " " +
             Path("missing.json"),
         2, "cannot be opened"},
        {"--simulate-session 5 --session-report " + Path("no-such-folder/r.html"), 1, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Outcome out = RunParkour(Common() + " " + c.arguments);
        EXPECT_EQ(out.exitCode, c.exitCode) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
    }
}

// The safe-area insets take four whole pixel counts; anything else ends the run with one line.
TEST_F(CommandLineFiles, SafeAreaTakesFourPixelCounts) {
    EXPECT_EQ(RunParkour(Common() + " --frames 2 --safe-area 100,0,0,24").exitCode, 0);
    for (const char* bad :
         {"100", "100,0,0", "100,0,0,0,5", "-1,0,0,0", "a,b,c,d", "100,0,0,0x", "5000,0,0,0"}) {
        Outcome out = RunParkour(Common() + " --frames 2 --safe-area " + bad);
        EXPECT_EQ(out.exitCode, 2) << bad << ": " << out.output;
        EXPECT_NE(out.output.find("--safe-area"), std::string::npos) << out.output;
    }
}

}  // namespace

namespace {

// A number or folder that cannot mean what was asked is refused before anything runs, in one
// short line, with exit code 2: NaN would stall the frame loop, a wrapped seed would play another
// session, a file as the data folder would play without saving.
TEST_F(CommandLineFiles, BadNumbersAndFoldersAreRefusedInOneLine) {
    const std::string file = Write("plain-file", "x");
    struct Case {
        std::string arguments;
        const char* says;
    };
    const Case cases[] = {
        {"--frame-dt nan --scene ads-lab", "--frame-dt"},
        {"--frame-dt inf", "--frame-dt"},
        {"--seconds nan", "--seconds"},
        {"--seconds inf", "--seconds"},
        {"--seconds -1", "--seconds"},
        {"--seconds 1e999", "--seconds"},
        {"--frames -1", "--frames"},
        {"--soak nan", "--soak"},
        {"--seed -1", "--seed"},
        {"--seed 99999999999999999999999", "--seed"},
        {"--seed 12abc", "--seed"},
        {"--player-fail nan --simulate-session 30 --session-report " + Path("r.html"), "--player-fail"},
        {"--warn-banner-hidden nan --simulate-session 30 --session-report " + Path("r.html"),
         "--warn-banner-hidden"},
        {"--data-dir " + file, "--data-dir"},
        {"--data-dir " + file + "/below", "--data-dir"},
        {"--data-dir ''", "--data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The data folder comes last, so that a bad one given in the case is the one used.
        Outcome out = RunParkour("--headless --quiet --frames 2 --data-dir " + (dir_ / "data").string() +
                                 " " + c.arguments);
        EXPECT_EQ(out.exitCode, 2) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
        EXPECT_LT(out.output.size(), 200u) << out.output;
    }
    EXPECT_EQ(RunParkour(Common() + " --frames 2 --seed 18446744073709551615 --seconds 0.5").exitCode, 0);
}

// The exit status tells the truth: progress the run made and could not store ends it non-zero, the
// reason on the last line; a soak's unexplained error line does too, and a feed's notices do not.
TEST_F(CommandLineFiles, AnExitStatusSaysWhatWasNotStored) {
    // A newer version's store: read, never written.
    const std::string data = Path("newer");
    fs::create_directories(data);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE prefs(ns TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
                     " since INTEGER NOT NULL, PRIMARY KEY (ns, key)) WITHOUT ROWID",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    Outcome out = RunParkour("--headless --scene 1 --frames 30 --data-dir " + data);
    EXPECT_EQ(out.exitCode, 1) << out.output;
    std::string last = out.output.substr(out.output.rfind('\n', out.output.size() - 2) + 1);
    EXPECT_NE(last.find("progress since the last save was not stored"), std::string::npos) << out.output;
    EXPECT_NE(last.find("newer version"), std::string::npos) << out.output;

    // The same run on a store it can write ends well.
    EXPECT_EQ(RunParkour(Common() + " --scene 1 --frames 30").exitCode, 0);

    // The sample feed's reading is no error for the soak.
    const std::string feed = std::string("file://") + PARKOUR_SOURCE_DIR + "/docs/promo-feed/feed.xml";
    Outcome soak = RunParkour(Common() + " --soak 12 --seed 2 --promo-feed " + feed);
    EXPECT_EQ(soak.exitCode, 0) << soak.output;
}

}  // namespace
