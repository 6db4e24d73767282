/*
 * Plays simulated players through the host's sessions and reports revenue, ad load and retention
 * as JSON lines and readable text. RunPacingLab checks the options, settings files and output
 * paths before it plays anything, because a sweep can be long. PlayPlayer then runs one player day
 * by day, carrying the level reached into the next day, and returns one object per session and one
 * for the user. Without compared settings a single player is played; with them each setting is
 * played with the same seeds, so the results line up by index for the paired deltas.
 */
#include "sim/PacingLab.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sim/PairedStats.h"
#include "sim/SessionSummary.h"
#include "sim/SettingsCheck.h"
#include "sim/SimulatorOptions.h"

namespace sim {

using nlohmann::json;

namespace {

// Where the JSON objects and the human lines go: a file, or standard output (the human lines then go
// to standard error, so the output stays one JSON object per line).
struct Outputs {
    std::ofstream file;
    bool toStdout = false;
    // With neither standard output nor an open file the object is dropped, which is the case
    // without --summary-json. The flush after each line keeps the players already finished in the
    // file when a later one ends the run.
    void Json(const json& line) {
        std::string text = line.dump() + "\n";
        if (toStdout)
            std::fwrite(text.data(), 1, text.size(), stdout);
        else if (file.is_open())
            file << text << std::flush;
    }
    void Human(const std::string& text) { fmt::print(toStdout ? stderr : stdout, "{}", text); }
};

// The reaction values are recorded even when the player does not react; "reacts_to_ads" tells
// whether they were applied to the sessions.
json PlayerValues(const app::LaunchOptions& o, const SimulatorOptions& s, bool reacts) {
    const app::PlayerRates& p = o.playerRates;
    json player = {{"think_min_seconds", p.thinkMinSeconds},
                   {"think_max_seconds", p.thinkMaxSeconds},
                   {"fail_per_level", p.failPerLevel},
                   {"revive_with_video", p.reviveWithVideo},
                   {"zone_video", p.zoneVideo},
                   {"close_ad_early", p.closeEarly},
                   {"background_per_minute", p.backgroundPerMinute},
                   {"background_min_seconds", p.backgroundMinSeconds},
                   {"background_max_seconds", p.backgroundMaxSeconds},
                   {"buy_character", p.buyCharacter},
                   {"menu_after_level", p.menuAfterLevel},
                   {"start_level", p.startLevel},
                   {"reacts_to_ads", reacts}};
    json reactions = json::object();
    for (const auto& [name, value] : s.reaction.Named()) reactions[name] = value;
    player["reactions"] = reactions;
    return player;
}

// An empty path gives null for both fields. A file that cannot be read or is not JSON keeps its
// path and gets null content, so the two cases can be told apart in the output.
json ProfileValue(const std::string& path) {
    if (path.empty()) return {{"path", nullptr}, {"content", nullptr}};
    std::optional<std::string> text = ReadTextFile(path);
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line replaces with null.
    json content = text ? json::parse(*text, nullptr, false) : json();
    if (content.is_discarded()) content = nullptr;
    return {{"path", path}, {"content", content}};
}

// One player under one setting, day after day while they come back.
struct PlayerRun {
    std::vector<json> sessions;
    json user;
};

struct Setting {
    std::string remoteConfig;  // the file as given (empty: none)
    std::string played;        // the file the sessions read (the merged one with --ads-setting)
};

// Returns nothing, with the reason in `why`, as soon as the host cannot play one of the days; the
// days already played are lost with it. `firstLog` may be null and otherwise receives the log of
// day 1.
std::optional<PlayerRun> PlayPlayer(const app::LaunchOptions& o, const SimulatorOptions& s,
                                    const Setting& setting, const std::vector<AdsSettingValue>& given,
                                    std::uint64_t playerSeed, std::uint64_t networkSeed, const LabHost& host,
                                    std::string& why, app::SessionLog* firstLog) {
    // More than one day switches the reactions on even when the option is off.
    const bool reacts = s.playerReacts || s.days > 1;
    json common = {
        {"schema", kSummarySchema},
        {"remote_config", setting.remoteConfig.empty() ? json(nullptr) : json(setting.remoteConfig)},
        {"ads_profile", ProfileValue(o.adsProfile)},
        {"offline", o.offline},
        {"device_memory_mb", o.deviceMemoryMB ? json(*o.deviceMemoryMB) : json(nullptr)},
        {"build_commit", BuildCommit()},
        {"seeds", {{"player", playerSeed}, {"network", networkSeed}}},
        {"session_length", *o.simulateSession},
        {"days", s.days},
        {"start_scene", o.scene},
        {"frame_dt", o.frameDt},
        {"player", PlayerValues(o, s, reacts)}};
    json givenSettings = json::object();
    // This parse throws on bad text, so every entry of `given` must already hold valid JSON.
    for (const AdsSettingValue& v : given) givenSettings[v.key] = json::parse(v.json);
    common["ads_settings_given"] = givenSettings;

    PlayerRun run;
    // Coming back has a generator of its own, drawn once per day played except the last possible
    // one. How many numbers a session uses therefore cannot shift these draws, and under two
    // settings the same seed meets the same draws.
    engine::Random returns(playerSeed ^ 0xDA75ull);
    int startLevel = o.playerRates.startLevel;
    double revenue = 0, seconds = 0, underAds = 0;
    int ads = 0, daysPlayed = 0;
    for (int day = 1; day <= s.days; ++day) {
        // Made anew each day, so the ads seen yesterday do not count as recent today. The plan
        // holds a pointer to this local object, which is valid only until the end of this day's
        // pass.
        AdReactions reactions(s.reaction, DaySeed(playerSeed, day));
        SessionPlan plan{setting.played, DaySeed(playerSeed, day),     DaySeed(networkSeed, day), day,
                         startLevel,     reacts ? &reactions : nullptr};
        std::optional<app::SessionLog> log = host.play(plan, why);
        if (!log) return std::nullopt;
        if (day == 1 && firstLog) *firstLog = *log;
        ++daysPlayed;
        json figures = SummaryFigures(*log);
        // A copy, so the day's seeds added below stay out of `common` and the user object shows
        // only the two base seeds.
        json line = common;
        line["type"] = "session";
        line["day"] = day;
        line["seeds"]["player_day"] = plan.playerSeed;
        line["seeds"]["network_day"] = plan.networkSeed;
        json effective = json::object();
        // Parsed without exceptions, unlike the given settings above: a logged value that is not
        // JSON must not end the run.
        for (const auto& [name, value] : log->adsSettings)
            effective[name] = json::parse(value, nullptr, false);
        line["ads_settings"] = effective;
        line["end_reason"] = reacts ? reactions.endReason() : std::string("planned end");
        json counts = json::object();
        for (const auto& [what, n] : log->player) counts[what] = n;
        line["player_counts"] = counts;
        line["start_level"] = startLevel;
        line["figures"] = figures;
        run.sessions.push_back(line);
        revenue += figures["revenue"].get<double>();
        seconds += log->duration;
        // Shares are turned back into seconds so that long days weigh more. A share of 0.2 over
        // 300 s and 0.1 over 100 s add up to 70 s of 400 s, so the user's share is 0.175 and not
        // the plain mean of 0.15.
        underAds += figures["share_under_fullscreen"].get<double>() * log->duration;
        int adsToday = figures["fullscreen_ads"].get<int>();
        ads += adsToday;
        // Runs after the session object has stored the level the day began with. The next day
        // starts higher by the levels ended, up to 10: from level 8, three ended levels give 10.
        for (const auto& [what, n] : log->player)
            if (what == "levels ended") startLevel = std::min(10, startLevel + n);
        // The first day the player stays away ends the loop, so daysPlayed counts days in a row
        // and the retention figures can be read straight from it. More full-screen ads today can
        // enter the chance through adsToday.
        if (day < s.days && !(returns.value() < s.reaction.ReturnChance(day, adsToday))) break;
    }
    json user = common;
    user["type"] = "user";
    // Taken from day 1, so at least one day must have been played: s.days has to be 1 or more.
    user["ads_settings"] = run.sessions.front()["ads_settings"];
    user["days_played"] = daysPlayed;
    // Day N retention: the player came back on the N-th day after the first (unknown beyond --days).
    auto retained = [&](int n) { return s.days > n ? json(daysPlayed > n) : json(nullptr); };
    // Null means the run was too short to tell. With 7 days retained_d7 is null; with 8 it is true
    // only if all 8 days were played.
    user["retained_d1"] = retained(1);
    user["retained_d7"] = retained(7);
    user["revenue"] = revenue;
    user["play_seconds"] = seconds;
    user["fullscreen_ads"] = ads;
    user["fullscreen_per_minute"] = seconds > 0 ? ads / (seconds / 60.0) : 0.0;
    user["share_under_fullscreen"] = seconds > 0 ? underAds / seconds : 0.0;
    run.user = user;
    return run;
}

// Opens for appending, so the probe does not empty an existing report; a missing file is created.
bool CanWrite(const std::string& path) {
    std::ofstream probe(path, std::ios::app);
    return probe.is_open();
}

std::string Money(const Interval& i) {
    return fmt::format("${:.4f} [{:.4f}, {:.4f}]", i.mean, i.low, i.high);
}

}  // namespace

// Returns 0 on success, 2 when options or settings are wrong or a session cannot be played, and 1
// when an output or merged settings file cannot be written.
int RunPacingLab(const app::LaunchOptions& o, const LabHost& host) {
    SimulatorOptions s = o.simulator;
    std::string why;
    if (!ResolveReactions(s, why)) {
        fmt::print(stderr, "parkour: {}\n", why);
        return 2;
    }
    std::vector<AdsSettingValue> given;
    for (const std::string& text : s.adsSettings) {
        std::optional<AdsSettingValue> v = ParseAdsSetting(text, why);
        if (!v) {
            fmt::print(stderr, "parkour: --ads-setting {}\n", why);
            return 2;
        }
        given.push_back(*v);
    }
    // Strict files: every problem is printed, then the run ends.
    std::vector<std::string> problems;
    if (!o.adsProfile.empty())
        if (std::optional<std::string> text = ReadTextFile(o.adsProfile))
            for (const std::string& p : CheckAdsProfileText(*text))
                problems.push_back(fmt::format("--ads-profile {}: {}", o.adsProfile, p));
    std::vector<std::string> files = s.compareSettings;
    // Without compared files the one remote config, possibly an empty path, becomes the only
    // entry. `files` is thus never empty, and files[0] and settings[0] can be used below without a
    // check.
    if (files.empty()) files.push_back(o.remoteConfig);
    for (const std::string& file : files)
        if (!file.empty())
            if (std::optional<std::string> text = ReadTextFile(file))
                for (const std::string& p : CheckRemoteConfigText(*text))
                    problems.push_back(fmt::format("--remote-config {}: {}", file, p));
    if (!problems.empty()) {
        for (const std::string& p : problems) fmt::print(stderr, "parkour: {}\n", p);
        return 2;
    }
    // Whether this holds a value later chooses between the single run and the comparison, so it
    // must stay empty when no settings are compared.
    std::optional<std::vector<std::uint64_t>> seeds;
    if (!s.compareSettings.empty()) {
        seeds = ParseSeedRange(s.seeds.empty() ? std::to_string(o.seed) : s.seeds);
        if (!seeds) {
            fmt::print(stderr, "parkour: --seeds: '{}' is not FIRST-LAST or one seed\n", s.seeds);
            return 2;
        }
    }
    // Outputs are opened before anything is played: a typo in a path must not cost a sweep.
    Outputs out;
    out.toStdout = s.summaryJson == "-";
    // A tool's run: the game's log would bury the summary (or mix with the JSON); --log-file keeps it.
    if (!s.summaryJson.empty()) engine::Log::SetConsole(false);
    if (!s.summaryJson.empty() && !out.toStdout) {
        out.file.open(s.summaryJson, std::ios::trunc);
        if (!out.file) {
            fmt::print(stderr, "parkour: --summary-json: cannot open {} for writing\n", s.summaryJson);
            return 1;
        }
    }
    if (!o.sessionReport.empty() && !CanWrite(o.sessionReport)) {
        fmt::print(stderr, "parkour: --session-report: cannot open {} for writing\n", o.sessionReport);
        return 1;
    }
    // Single settings are laid over each file's record in a file of their own.
    std::vector<Setting> settings;
    std::error_code ec;
    // A failure is not reported at this point; with single settings given, the merged file below
    // then cannot be opened and the run ends there.
    std::filesystem::create_directories(o.dataDir, ec);
    for (size_t i = 0; i < files.size(); ++i) {
        Setting setting{files[i], files[i]};
        if (!given.empty()) {
            std::string text = files[i].empty() ? "" : ReadTextFile(files[i]).value_or("");
            // The index in the name keeps the merged files apart, even when the same file is
            // compared twice. `remoteConfig` keeps the path as given, so the output names the
            // user's file and not this one.
            setting.played =
                (std::filesystem::path(o.dataDir) / fmt::format("simulator-settings-{}.json", i)).string();
            std::ofstream merged(setting.played, std::ios::trunc);
            merged << MergeAdsSettings(text, given);
            if (!merged) {
                fmt::print(stderr, "parkour: cannot write {}\n", setting.played);
                return 1;
            }
        }
        settings.push_back(setting);
    }

    if (!seeds) {
        app::SessionLog first;
        // Only the single run can have different player and network seeds; each falls back to the
        // general seed. The comparison uses one seed for both.
        std::optional<PlayerRun> run = PlayPlayer(o, s, settings[0], given, s.playerSeed.value_or(o.seed),
                                                  s.networkSeed.value_or(o.seed), host, why, &first);
        if (!run) {
            fmt::print(stderr, "parkour: {}\n", why);
            return 2;
        }
        for (const json& line : run->sessions) out.Json(line);
        out.Json(run->user);
        if (!o.sessionReport.empty() && !host.writeReport(first, why)) {
            fmt::print(stderr, "parkour: --session-report: {}\n", why);
            return 1;
        }
        out.Human(host.describe(first));
        if (s.days > 1)
            out.Human(fmt::format("player: {} of {} days played, revenue ${:.4f}, {} full-screen ads\n",
                                  run->user["days_played"].get<int>(), s.days,
                                  run->user["revenue"].get<double>(),
                                  run->user["fullscreen_ads"].get<int>()));
        return 0;
    }

    // N settings x M seeds: the same seeds under each setting, deltas paired by seed.
    struct Column {
        // One entry per seed, in the order of `seeds`, so the same index means the same seed in
        // every column. The paired delta depends on this: an entry must not be skipped for one
        // setting alone.
        std::vector<double> revenue, perMinute, share, retained;
    };
    std::vector<Column> columns(settings.size());
    for (size_t i = 0; i < settings.size(); ++i) {
        for (std::uint64_t seed : *seeds) {
            std::optional<PlayerRun> run =
                PlayPlayer(o, s, settings[i], given, seed, seed, host, why, nullptr);
            if (!run) {
                fmt::print(stderr, "parkour: {}\n", why);
                return 2;
            }
            for (json line : run->sessions) {
                // The position in the list of compared files, added here because PlayPlayer does
                // not know it.
                line["setting"] = i;
                out.Json(line);
            }
            run->user["setting"] = i;
            out.Json(run->user);
            columns[i].revenue.push_back(run->user["revenue"].get<double>());
            columns[i].perMinute.push_back(run->user["fullscreen_per_minute"].get<double>());
            columns[i].share.push_back(run->user["share_under_fullscreen"].get<double>());
            // Stored as 1 or 0, so the mean is the share of players who came back. An unknown
            // value counts as 0, which happens only in one-day runs, where the table leaves
            // retention out.
            columns[i].retained.push_back(run->user["retained_d1"].is_boolean() &&
                                          run->user["retained_d1"].get<bool>());
        }
    }
    std::string table = fmt::format(
        "comparison over {} seeds ({}-{}), 95 % intervals; deltas paired by seed against {}\n", seeds->size(),
        seeds->front(), seeds->back(), files[0].empty() ? "(no remote config)" : files[0]);
    for (size_t i = 0; i < settings.size(); ++i) {
        const Column& c = columns[i];
        // Only revenue is printed with its interval; the other figures show the mean alone. Shares
        // are fractions, so 0.175 prints as 17.5 %.
        table += fmt::format("{}: revenue per user {}, full-screen ads/min {:.2f}, under ads {:.1f} %",
                             files[i].empty() ? "(none)" : files[i], Money(MeanInterval(c.revenue)),
                             MeanInterval(c.perMinute).mean, 100 * MeanInterval(c.share).mean);
        if (s.days > 1)
            table += fmt::format(", day-1 retention {:.0f} %", 100 * MeanInterval(c.retained).mean);
        // The first file is the baseline and gets no delta of its own.
        if (i > 0) {
            Interval d = PairedDelta(columns[0].revenue, c.revenue);
            table += fmt::format(", delta {:+.4f} [{:+.4f}, {:+.4f}]", d.mean, d.low, d.high);
        }
        table += "\n";
    }
    // Printed after the last JSON line, on standard error when the JSON goes to standard output.
    out.Human(table);
    return 0;
}

}  // namespace sim
