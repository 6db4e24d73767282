// Short simulated sessions, checked through the JSON lines they write: the rules hold over every
// line, the report is self-contained, and the same seed plays the same session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "sim/SessionSimulator.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The test's name keeps tests of one process apart and the process id keeps parallel runs apart.
// Whatever an earlier run left under the same name is removed first, so a stale report can't be
// read as this run's.
fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("parkour-session-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Each line must be one whole JSON value: json::parse throws on anything else, an empty line
// included. A file that can't be opened gives an empty list, not an error.
std::vector<json> ReadLines(const fs::path& path) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// A file that can't be opened gives an empty string, so the callers' searches for required text
// fail.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The JSON lines have no option of their own here: the tests find them beside the report, as
// report.jsonl for a single session and as report-A.jsonl and report-B.jsonl for a comparison.
app::LaunchOptions Session(const fs::path& dir, double seconds, const std::string& scene, uint64_t seed) {
    app::LaunchOptions o;
    o.simulateSession = seconds;
    o.scene = scene;
    o.seed = seed;
    o.dataDir = (dir / "data").string();
    o.sessionReport = (dir / "report.html").string();
    o.playerRates.backgroundPerMinute = 2.0;  // enough trips for the return-from-background rule
    return o;
}

// The rules every session's lines keep, whatever the player did.
void ExpectRulesHold(const std::vector<json>& lines) {
    // front() and back() below need a line to stand on. A failed ASSERT leaves only this function,
    // so the calling test runs on with the same lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["type"], "session");
    EXPECT_EQ(lines.back()["type"], "summary");
    // Starting at 0 also refuses a negative first time. Equal times pass, since several events may
    // share one moment.
    double last = 0, paidSum = 0;
    std::map<std::string, std::string> showing;  // sdk -> format of the full-screen ad on screen
    std::set<int> offered, paid;
    std::map<std::pair<std::string, std::string>, int> requests, fills;
    for (const json& l : lines) {
        if (l["type"] != "event") continue;
        double t = l["t"];
        EXPECT_GE(t, last) << l.dump();
        last = t;
        std::string kind = l["kind"], sdk = l.value("sdk", ""), format = l.value("format", "");
        // The messages that read showing.begin() are built only when the check fails, and then the
        // map has an entry to read.
        if (kind == "show") {
            // One full-screen ad at a time across both SDKs.
            EXPECT_TRUE(showing.empty()) << "a show while " << showing.begin()->first << " still shows "
                                         << showing.begin()->second << ": " << l.dump();
            showing[sdk] = format;
        } else if (kind == "close") {
            // This must stop the function: showing[sdk] on the next line would otherwise insert an
            // empty entry for an ad that never showed.
            ASSERT_TRUE(showing.contains(sdk)) << "a close without a show: " << l.dump();
            EXPECT_EQ(showing[sdk], format) << l.dump();
            showing.erase(sdk);
        } else if (kind == "reward_offered") {
            offered.insert(l["serial"].get<int>());
        } else if (kind == "reward_paid") {
            int serial = l["serial"];
            EXPECT_TRUE(offered.contains(serial)) << "a reward nobody asked for: " << l.dump();
            // insert() reports false in second when the serial is already in the set, so a second
            // payment of serial 4 fails here even if other rewards were paid in between.
            EXPECT_TRUE(paid.insert(serial).second) << "reward paid twice: " << l.dump();
        } else if (kind == "paid") {
            paidSum += l["value"].get<double>();
        } else if (kind == "request") {
            ++requests[{sdk, format}];
        } else if (kind == "fill") {
            std::pair<std::string, std::string> key{sdk, format};
            ++fills[key];
            // Compared at each fill and not once at the end, so order counts: after two requests
            // the third fill fails, even if a third request follows. With no request yet,
            // requests[key] is 0 and the first fill fails.
            EXPECT_LE(fills[key], requests[key]) << "a fill before its request: " << l.dump();
        }
    }
    // The player quits only once the ad on screen is gone, so every show has its close.
    EXPECT_TRUE(showing.empty()) << showing.begin()->first << " " << showing.begin()->second;
    // The tolerance is for rounding, as the two sums of doubles may be added up in a different
    // order.
    EXPECT_NEAR(lines.back()["revenue"].get<double>(), paidSum, 1e-9);
    for (const json& l : lines) {
        if (l["type"] != "warning") continue;
        // Only these two rules fail the test; a session may carry other warnings and still pass.
        for (const char* rule : {"reward_paid_twice", "reward_paid_after_early_close"})
            EXPECT_NE(l["rule"], rule) << l.dump();
    }
}

// One session to play. The name serves twice, in the temporary directory and as the test's suffix,
// so it must be unique and hold only letters, digits and underscores. The start level comes last
// with a default, so a row may leave it out.
struct Case {
    const char* name;
    const char* scene;
    double seconds;
    const char* mustHaveStep;  // a step the player must have reached
    int startLevel = 1;
};

class SessionSimulatorTest : public ::testing::TestWithParam<Case> {};

TEST_P(SessionSimulatorTest, ASessionKeepsTheRulesAndWritesASelfContainedReport) {
    const Case& c = GetParam();
    fs::path dir = TempDir(c.name);
    app::LaunchOptions o = Session(dir, c.seconds, c.scene, 7);
    o.playerRates.startLevel = c.startLevel;
    // A run that failed may have left no report, so nothing below is worth reading unless this is
    // 0.
    ASSERT_EQ(app::RunSessionSimulation(o), 0);
    std::vector<json> lines = ReadLines(dir / "report.jsonl");
    ExpectRulesHold(lines);
    bool reached = false;
    int shows = 0;
    for (const json& l : lines) {
        if (l["type"] != "event") continue;
        // The kind is tested first, so the detail is read only from step events. A part of the
        // detail is enough to match.
        if (l["kind"] == "step" && l["detail"].get<std::string>().find(c.mustHaveStep) != std::string::npos)
            reached = true;
        if (l["kind"] == "show") ++shows;
    }
    EXPECT_TRUE(reached) << c.mustHaveStep;
    EXPECT_GT(shows, 0);
    std::string html = ReadText(dir / "report.html");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // Both searches give the first match, so equal positions mean that the page's first such
    // prefix opens the SVG namespace, which is a name and not something to load. An address ahead
    // of it would make the left side smaller. With neither present both are npos and agree.
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg"));  // nothing fetched from outside
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionSimulatorTest,
                         ::testing::Values(Case{"game", "0", 180.0, "level 1 started"},
                                           Case{"returning", "0", 120.0, "level 3 started", 3},
                                           Case{"lab", "ads-lab", 120.0, "ads lab"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionComparisonTest, TheSameSeedAndRecordPlayTheSameSession) {
    fs::path dir = TempDir("compare");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // simulator opens it. The value of AdsSettings is itself JSON written as text, hence the
    // escaped quotes.
    std::ofstream(dir / "remote.json") << R"({"AdsSettings": "{\"NextInterstitialDelay\": 10}"})";
    app::LaunchOptions o = Session(dir, 90.0, "ads-lab", 3);
    // The same record on both sides leaves the settings no part in any difference between A and B.
    o.compareRemoteConfig = {(dir / "remote.json").string(), (dir / "remote.json").string()};
    ASSERT_EQ(app::RunSessionSimulation(o), 0);
    std::vector<json> a = ReadLines(dir / "report-A.jsonl"), b = ReadLines(dir / "report-B.jsonl");
    // The loop below indexes b by a's length, so unequal lengths must end the test here.
    ASSERT_EQ(a.size(), b.size());
    // The first and last lines, session and summary, are left out: of five lines, 1 to 3 are
    // compared. Writing i + 1 < size avoids the wrap of size - 1 when there are no lines.
    for (size_t i = 1; i + 1 < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
    std::string html = ReadText(dir / "report.html");
    EXPECT_NE(html.find("Session comparison"), std::string::npos);
    EXPECT_NE(html.find("B − A"), std::string::npos);
    fs::remove_all(dir);
}

// A bare number counts as seconds only when it stands alone: "1800" is read, but "1m30" is refused
// for its missing unit. Parts with units add up, so "1m30s" is 60 + 30 = 90. Zero, negative and
// empty texts give no value.
TEST(SessionDurationTest, ReadsSecondsAndUnits) {
    struct Row {
        const char* text;
        std::optional<double> seconds;
    } rows[] = {{"1800", 1800.0},   {"90s", 90.0},          {"30m", 1800.0},     {"1h", 3600.0},
                {"1m30s", 90.0},    {"1m30", std::nullopt}, {"0", std::nullopt}, {"-5", std::nullopt},
                {"", std::nullopt}, {"ten", std::nullopt},  {"5x", std::nullopt}};
    for (const Row& r : rows) EXPECT_EQ(app::ParseSessionDuration(r.text), r.seconds) << r.text;
}

}  // namespace

namespace {

// fillsBefore is a part of fills and noConnection a part of failures, so equal values mean that
// the whole group was of that kind.
struct Counts {
    int fills = 0, fillsBefore = 0, paid = 0, failures = 0, noConnection = 0;
};
Counts CountLoads(const std::vector<json>& lines, double before) {
    Counts c;
    for (const json& l : lines) {
        if (l["type"] != "event") continue;
        std::string kind = l["kind"];
        if (kind == "fill") {
            ++c.fills;
            // Strictly before: a fill at exactly the given second counts as one after the
            // connection's return.
            if (l["t"].get<double>() < before) ++c.fillsBefore;
        }
        if (kind == "paid") ++c.paid;
        if (kind == "load_failed") {
            ++c.failures;
            std::string detail = l.value("detail", "");
            // Either wording counts as offline. A failure with no detail, or with another reason,
            // raises failures alone.
            if (detail.find("no internet connection") != std::string::npos ||
                detail.find("No network connection") != std::string::npos)
                ++c.noConnection;
        }
    }
    return c;
}

// Offline really is offline: nothing fills, nothing is paid, every SDK says why; an ads profile's
// schedule brings the connection back mid-session and the ads with it.
TEST(SessionOfflineTest, OfflineNothingFillsAndAScheduledReturnBringsTheAdsBack) {
    fs::path dir = TempDir("offline");
    app::LaunchOptions o = Session(dir, 90.0, "ads-lab", 5);
    o.offline = true;
    ASSERT_EQ(app::RunSessionSimulation(o), 0);
    std::vector<json> lines = ReadLines(dir / "report.jsonl");
    ExpectRulesHold(lines);
    // The limit lies far beyond the 90 seconds played; only the totals matter in this half.
    Counts off = CountLoads(lines, 1e9);
    EXPECT_EQ(off.fills, 0);
    EXPECT_EQ(off.paid, 0);
    // Without this check the next one could pass as 0 == 0, with no load tried at all.
    EXPECT_GT(off.noConnection, 0);
    EXPECT_EQ(off.noConnection, off.failures);

    std::ofstream(dir / "profile.json") << R"({"connection": {"offline": [{"from": 0, "to": 45}]}})";
    // The offline option stays unset in this session, so the profile's window alone cuts the
    // connection: 45 seconds without it, then 75 with it.
    app::LaunchOptions scheduled = Session(dir, 120.0, "ads-lab", 5);
    scheduled.adsProfile = (dir / "profile.json").string();
    ASSERT_EQ(app::RunSessionSimulation(scheduled), 0);
    lines = ReadLines(dir / "report.jsonl");
    ExpectRulesHold(lines);
    Counts back = CountLoads(lines, 45.0);
    EXPECT_EQ(back.fillsBefore, 0);
    EXPECT_GT(back.fills, 0);
    // Shows that loads were tried and refused inside the window; no early fills could otherwise
    // just mean no early requests.
    EXPECT_GT(back.noConnection, 0);
    fs::remove_all(dir);
}

}  // namespace
