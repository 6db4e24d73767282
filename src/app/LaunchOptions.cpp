/*
 * Turns the command line into a filled LaunchOptions, or into an exit code when the run should not
 * start. ParseLaunchOptions registers the options with CLI11, most of them bound straight to
 * fields of the result, and attaches validators that judge the raw text of a number before it is
 * converted. After the parse come the checks that CLI11 is not given: texts with a format of their
 * own, and options that need one another. Those checks run in order, since later ones read fields
 * that earlier ones set. A bad value or combination prints a message on stderr and sets exit code
 * 2.
 */
#include "app/LaunchOptions.h"

#include "sim/SessionSimulator.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace app {
namespace {

// An argument echoed in a message: a pasted novel is cut short.
std::string Quoted(const std::string& text) {
    // The limit is in bytes: a text of 40 is shown whole, one of 41 loses its last byte and gains
    // the dots.
    constexpr size_t kShown = 40;
    return text.size() <= kShown ? fmt::format("'{}'", text) : fmt::format("'{}...'", text.substr(0, kShown));
}

// The whole text as a double, as std::from_chars reads it (no leading sign or space, no hex).
// Emscripten's libc++ has no floating-point from_chars, so the browser build reads with strtod.
bool ReadDouble(const std::string& text, double& value) {
#ifdef __EMSCRIPTEN__
    // strtod would skip leading blanks and take a plus sign or hex, which from_chars does not, so
    // these are refused first to keep both builds alike. The empty test matters too: strtod reads
    // nothing from "", which leaves `end` at the text's end and would pass as 0.
    if (text.empty() || text[0] == '+' || text.find_first_of("xX \t\n\r\f\v") != std::string::npos)
        return false;
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Stopping short of the end means trailing text: "1.5s" leaves `end` at the "s" and is
    // refused.
    return errno != ERANGE && end == text.c_str() + text.size();
#else
    // from_chars reads as far as the text looks like a number and reports success for that part,
    // so "1.5s" is caught only by comparing `end`. An empty text fails through `ec`.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
#endif
}

// A finite number from low to high. CLI11's own range checks compare, and NaN compares false with
// everything, so "nan" would pass them; "inf" and numbers beyond a double are refused here too.
CLI::Validator Number(double low, double high, std::string what) {
    // The lambda holds its bounds and text by value because the validator is used later, in
    // cli.parse, when this call's arguments are gone. `what` serves twice: it ends the error
    // message and describes the accepted values in the help.
    return CLI::Validator(
        [low, high, what](std::string& text) -> std::string {
            double value = 0;
            // Both bounds are allowed: with 0 to 1, "1" passes and "1.01" does not. ReadDouble
            // comes first, since `value` means nothing if the reading failed.
            if (!ReadDouble(text, value) || !std::isfinite(value) || value < low || value > high)
                return fmt::format("{} is not {}", Quoted(text), what);
            // To CLI11 an empty string from a validator means the value is accepted; other text is
            // the error message.
            return {};
        },
        what);
}

// A whole number from low to high, written in decimal digits (a sign only for negative ranges).
CLI::Validator Whole(long long low, long long high, std::string what) {
    // Built like Number, but on integers, so that large counts are compared exactly rather than
    // through a double.
    return CLI::Validator(
        [low, high, what](std::string& text) -> std::string {
            long long value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Reading stops at the first character that is no digit, so "12.5" and "1e3" fail the
            // `end` test. A number too big for long long fails through `ec`, and "-1" is read
            // properly but falls below a low of 0.
            if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
                return fmt::format("{} is not {}", Quoted(text), what);
            return {};
        },
        what);
}

// Seeds are unsigned 64-bit: "-1" or a number past 2^64-1 is a mistake, not a wrap-around.
bool ParseSeed(const std::string& text, uint64_t& seed) {
    // For an unsigned type from_chars takes no minus sign, so "-1" fails at its first character,
    // and 2^64 is reported as out of range. "12x" is refused by the `end` test after 12 has
    // already gone into `seed`, so a caller must not use `seed` when this returns false.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The match is on the exact text, so another spelling of an index, such as "012", is not
// recognised. Indices 12 and 13 follow those of the rooftop levels, which take 2 to 11 (level n is
// index n + 1).
bool IsOpenWorldScene(const std::string& scene) {
    return scene == "bricks" || scene == "industrial" || scene == "12" || scene == "13";
}

// A variable that is set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give
// "/parkour" at the root of the disk. The last resort is relative, so it depends on the working
// directory. Nothing is created here.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/parkour";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/parkour";
    return ".parkour-data";
}

// `width` and `height` are written only on success, so after a refusal the caller still has its
// old values.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // sscanf returns how many fields it filled, and exactly 3 is right: "1280x720" fills 3,
    // "1280x" only 2, and "1280x720p" 4, because `extra` catches what follows the height.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < 160 || h < 160 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

// `insets` is left untouched unless all four numbers are good.
bool ParseSafeArea(const std::string& text, LaunchOptions::Insets& insets) {
    int v[4] = {};
    char extra = 0;
    // `extra` again detects trailing text: "100,0,0,0" fills 4 fields, "100,0,0" fills 3 and
    // "100,0,0,0px" fills 5.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &extra) != 4) return false;
    for (int x : v)
        if (x < 0 || x > 4096) return false;
    // Relies on the order in which Insets declares its fields: left, top, right, bottom.
    insets = {v[0], v[1], v[2], v[3]};
    return true;
}

// A caller must look at exitCode before using the options: after an error they may be partly
// filled, since CLI11 and the checks write into them as they go.
ParseResult ParseLaunchOptions(int argc, char** argv) {
    ParseResult result;
    // A reference into the result, so that CLI11 writes directly to what is returned. Whatever an
    // option is bound to has to live until cli.parse has run.
    LaunchOptions& o = result.options;
    CLI::App cli{"Parkour Rooftops"};
    cli.add_option("--scene", o.scene, "start scene: build index or name");
    // Parsed into plain locals and copied to the optional fields further down only if count() says
    // the option was given. That keeps "--frames 0" distinct from no --frames at all.
    long long frames = 0;
    float seconds = 0;
    constexpr double kLongestRun = 1e6;  // seconds of game time: eleven days
    auto* framesOpt = cli.add_option("--frames", frames, "run this many frames, then exit")
                          ->check(Whole(0, 1LL << 40, "a number of frames of 0 or more"));
    auto* secondsOpt = cli.add_option("--seconds", seconds, "run this much game time, then exit")
                           ->check(Number(0, kLongestRun, "a number of seconds from 0 to 1000000"));
    cli.add_option("--frame-dt", o.frameDt, "real frame time of a headless run (s)")
        ->check(Number(1e-4, 1.0, "a frame time between 0.0001 and 1 s"));
    // Kept as text so that ParseSeed decides what a seed is, instead of CLI11's own conversion to
    // a number.
    std::string seed;
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the random generator (0 to 2^64-1)");
    auto* dataDirOpt = cli.add_option("--data-dir", o.dataDir, "where the preference store lives");
    cli.add_flag("--offline", o.offline, "report no network");
    cli.add_option("--log-file", o.logFile, "append the log to this file");
    cli.add_flag("--quiet", o.quiet, "no log on the console");
    cli.add_flag("--headless", o.headless, "no window, no sound device");
    cli.add_flag("--dev", o.dev, "development run (counts as the editor)");
    std::string window;
    cli.add_option("--window", window, "window size in pixels, WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "full-screen window");
    cli.add_flag("--gles", o.gles, "render with OpenGL ES 3.0, as a phone does");
    cli.add_flag("--touch", o.touch,
                 "touch only, as on a phone: no mouse pointer, the mouse acts as a finger (SDL's emulation)");
    cli.add_option("--screenshot", o.screenshot, "render offscreen and write the last frame to this PNG");
    cli.add_flag("--fps", o.showFrameTimes, "show a frame-time overlay");
    cli.add_flag("--manual", o.manual,
                 "arena: walk the runner with the manual joystick and the orbit camera");
    cli.add_option("--ads-profile", o.adsProfile, "JSON profile of the simulated ad networks and consent");
    cli.add_option("--remote-config", o.remoteConfig,
                   "JSON file of the simulated remote-configuration values");
    int deviceMemory = 0;
    auto* memoryOpt =
        cli.add_option("--device-memory", deviceMemory, "system memory the device reports (MB)")
            ->check(CLI::Range(1, 1 << 20).description("a memory size between 1 and 1048576 MB"));
    int level = 0;
    auto* levelOpt =
        cli.add_option("--level", level, "start rooftop level N (1-10)")->check(CLI::Range(1, 10));
    cli.add_flag("--autoplay", o.autoplay,
                 "a bot plays the level until the player finishes (open worlds: challenge level 0)");
    cli.add_option("--levels", o.levels, "with --autoplay: play K levels in a row, then exit")
        ->check(CLI::Range(1, 100));
    cli.add_option("--autoplay-hold", o.autoplayHold,
                   "with --autoplay: stop at and stay on this screen (start, start-button: the start "
                   "screen after its first tap, pause, failed, end)")
        ->check(CLI::IsMember({"start", "start-button", "pause", "failed", "end"}));
    cli.add_option("--bot-skill", o.botSkill,
                   "with --autoplay: how well the bot steers, 0 to 1 (0.5: the centre line of every roof; "
                   "above: the speed strips too, every one at 1; below: a slower, shorter thumb)")
        ->check(Number(0.0, 1.0, "a skill from 0 to 1"))
        ->capture_default_str();
    cli.add_flag("--ads-tour", o.adsTour,
                 "with --scene ads-lab: press the lab's buttons in turn and log what happens");
    cli.add_flag("--stats", o.stats, "with --autoplay: print simulation speed and allocations per frame");
    cli.add_option("--race-report", o.raceReport,
                   "with --level: write each runner's distance to the flag over the race as an SVG chart");
    double soak = 0;
    // The lower bound is 0.001 rather than 0, so a soak of no length is refused.
    auto* soakOpt = cli.add_option("--soak", soak,
                                   "play random input over every scene for this much game time, with ad "
                                   "networks that inject every fault, then print a summary (overrides "
                                   "--ads-profile)")
                        ->check(Number(1e-3, kLongestRun, "a number of seconds from 0.001 to 1000000"));
    cli.add_option("--promo-feed", o.promoFeed,
                   "cross-promotion feed to fetch at the menu (http, https or file URL)");
    cli.add_option("--audio-out", o.audioOut,
                   "write the run's mix to this WAV (48 kHz 16-bit stereo, on the frame clock)");
    // Text, because the length may carry a unit; it is converted after the parse.
    std::string sessionLength;
    auto* sessionOpt = cli.add_option("--simulate-session", sessionLength,
                                      "play a whole session headless with a player model against the ads "
                                      "package and write --session-report (length: 1800, 90s, 30m, 1h)");
    cli.add_option("--session-report", o.sessionReport,
                   "with --simulate-session: the HTML report (its JSON lines go beside it as .jsonl)");
    cli.add_option("--compare-remote-config", o.compareRemoteConfig,
                   "with --simulate-session: play the same seed under remote-config files A and B and "
                   "compare them in one report")
        ->expected(2);
    // The simulator registers its options on this same parser, so this has to happen before
    // cli.parse or they would be refused as unknown.
    sim::AddSimulatorOptions(cli, o.simulator);
    // capture_default_str records the value the field holds at this moment, so the help shows the
    // defaults of PlayerRates without repeating them here. `value` must refer to a field that
    // outlives the parse, not to a temporary.
    auto rate = [&cli](const char* name, double& value, const char* what) {
        cli.add_option(name, value, what)->check(Number(0, 1, "a chance from 0 to 1"))->capture_default_str();
    };
    PlayerRates& p = o.playerRates;
    rate("--player-fail", p.failPerLevel, "simulated player: chance of falling once in a race");
    rate("--player-revive-video", p.reviveWithVideo, "simulated player: chance of reviving with a video");
    rate("--player-zone-video", p.zoneVideo,
         "simulated player: chance of taking a zone's or the shop's video");
    rate("--player-close-early", p.closeEarly, "simulated player: chance of closing a full-screen ad early");
    rate("--player-buy", p.buyCharacter, "simulated player: chance of buying a character the shop offers");
    rate("--player-menu", p.menuAfterLevel,
         "simulated player: chance of going back to the menu after a level");
    cli.add_option("--player-skill", p.skill,
                   "simulated player: how well it steers in a race, 0 to 1 (as --bot-skill)")
        ->check(Number(0.0, 1.0, "a skill from 0 to 1"))
        ->capture_default_str();
    cli.add_option("--player-level", p.startLevel,
                   "simulated player: the next level when the session begins (the ones before it won in "
                   "earlier sessions)")
        ->check(CLI::Range(1, 10))
        ->capture_default_str();
    cli.add_option("--player-background", p.backgroundPerMinute,
                   "simulated player: trips to the background per minute")
        ->check(Number(0, 60, "a number of trips from 0 to 60"))
        ->capture_default_str();
    cli.add_option("--player-away-max", p.backgroundMaxSeconds,
                   "simulated player: longest stay in the background (s; the shortest is 3 s)")
        ->check(Number(3, 3600, "a number of seconds from 3 to 3600"))
        ->capture_default_str();
    SessionRules& r = o.sessionRules;
    cli.add_option("--warn-interstitial-after-app-open", r.interstitialAfterAppOpenSeconds,
                   "session report: warn of an interstitial this many seconds after an app-open ad")
        ->check(Number(0, kLongestRun, "a number of seconds from 0 to 1000000"))
        ->capture_default_str();
    cli.add_option("--warn-banner-hidden", r.bannerHiddenSeconds,
                   "session report: warn of a banner or MREC asked for and off screen this many seconds")
        ->check(Number(0, kLongestRun, "a number of seconds from 0 to 1000000"))
        ->capture_default_str();
    std::string safeArea;
    cli.add_option("--safe-area", safeArea,
                   "safe-area insets of a notch in pixels, L,T,R,B (controls stay inside, e.g. 100,0,0,0)");
    cli.add_flag("--digest", o.digest,
                 "at the end, print a hash of the exact pose of every object with a component");
    // CallForHelp derives from ParseError in CLI11, so its handler has to come first; in the other
    // order --help would be reported as an error with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // cli.exit prints the help text and returns the code for it, which is 0.
        result.exitCode = cli.exit(e);
        return result;
    } catch (const CLI::ParseError& e) {
        fmt::print(stderr, "parkour: {}\n", e.what());
        result.exitCode = 2;
        return result;
    }
    // An empty text skips the check and keeps the default size.
    if (!window.empty() && !ParseWindowSize(window, o.windowWidth, o.windowHeight)) {
        fmt::print(stderr, "parkour: --window: '{}' is not WxH with sides from 160 to 8192\n", window);
        result.exitCode = 2;
        return result;
    }
    if (!safeArea.empty() && !ParseSafeArea(safeArea, o.safeArea)) {
        fmt::print(stderr, "parkour: --safe-area: '{}' is not L,T,R,B in pixels from 0 to 4096\n", safeArea);
        result.exitCode = 2;
        return result;
    }
    // Tests count() and not emptiness, so that an empty seed reaches ParseSeed and is refused
    // instead of quietly becoming the default 1.
    if (seedOpt->count() && !ParseSeed(seed, o.seed)) {
        fmt::print(stderr, "parkour: --seed: {} is not a whole number from 0 to 18446744073709551615\n",
                   Quoted(seed));
        result.exitCode = 2;
        return result;
    }
    if (dataDirOpt->count()) {
        o.dataDirGiven = true;
        std::error_code ec;
        if (o.dataDir.empty()) {
            fmt::print(stderr, "parkour: --data-dir: an empty name is no folder\n");
            result.exitCode = 2;
            return result;
        }
        // Only something that exists and is no folder is refused; a path that does not exist yet
        // passes. The `ec` overloads report trouble without throwing, and a path that cannot be
        // examined counts as not existing.
        if (std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec)) {
            fmt::print(stderr, "parkour: --data-dir: {} is not a folder\n", o.dataDir);
            result.exitCode = 2;
            return result;
        }
    }
    if (framesOpt->count()) o.frames = frames;
    // --level wins over --scene, whichever came first on the command line: --level 3 sets the
    // scene to "4". The --autoplay and --race-report checks below read o.level, so they must stay
    // after this block.
    if (levelOpt->count()) {
        o.level = level;
        o.scene = std::to_string(level + 1);  // level n is build index n + 1
    }
    if (o.autoplay && !o.level && !IsOpenWorldScene(o.scene)) {
        fmt::print(stderr,
                   "parkour: --autoplay needs --level or an open world (--scene bricks or industrial)\n");
        result.exitCode = 2;
        return result;
    }
    if (!o.raceReport.empty() && !o.level) {
        fmt::print(stderr, "parkour: --race-report needs --level\n");
        result.exitCode = 2;
        return result;
    }
    if (secondsOpt->count()) o.seconds = seconds;
    if (memoryOpt->count()) o.deviceMemoryMB = deviceMemory;
    if (soakOpt->count()) o.soak = soak;
    if (sessionOpt->count()) {
        // An empty optional here means the text was no length. The check on simulator options
        // further down also reads this field, so it has to follow.
        o.simulateSession = ParseSessionDuration(sessionLength);
        if (!o.simulateSession) {
            fmt::print(stderr,
                       "parkour: --simulate-session: '{}' is not a length such as 1800, 90s, 30m or 1h\n",
                       sessionLength);
            result.exitCode = 2;
            return result;
        }
        // One output is enough, the report or the JSON summary; a session with neither would leave
        // no result file.
        if (o.sessionReport.empty() && o.simulator.summaryJson.empty()) {
            fmt::print(stderr,
                       "parkour: --simulate-session needs --session-report FILE.html or --summary-json\n");
            result.exitCode = 2;
            return result;
        }
    } else if (!o.sessionReport.empty() || !o.compareRemoteConfig.empty()) {
        fmt::print(stderr, "parkour: --session-report and --compare-remote-config need --simulate-session\n");
        result.exitCode = 2;
        return result;
    }
    // Refused, not ignored, so a forgotten --simulate-session is noticed at once.
    if (!o.simulateSession && sim::AnySimulatorOption(o.simulator)) {
        fmt::print(stderr, "parkour: the session simulator's options need --simulate-session\n");
        result.exitCode = 2;
        return result;
    }
    // An empty --data-dir was refused above, so empty here means it was not given. dataDirGiven
    // stays false for the default folder.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return result;
}

}  // namespace app
