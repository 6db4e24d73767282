#pragma once
// Command-line options of parkour.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/SessionSettings.h"
#include "sim/SimulatorOptions.h"

namespace app {

struct LaunchOptions {
    std::string scene = "0";  // build index or name
    std::optional<long long> frames;
    std::optional<float> seconds;  // game time
    double frameDt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::string dataDir;
    bool dataDirGiven = false;  // named on the command line: a folder that cannot be made ends the run
    bool offline = false;
    std::string logFile;
    bool quiet = false;
    bool headless = false;
    bool dev = false;
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    bool gles = false;       // OpenGL ES 3.0, as on a phone
    bool touch = false;      // touch only: no mouse pointer, the mouse acts as a finger
    std::string screenshot;  // PNG path: render --seconds of game time offscreen, write the last frame
    bool showFrameTimes = false;
    bool manual = false;       // the arena's runner in manual mode
    std::string adsProfile;    // JSON profile of the simulated ad networks and consent
    std::string remoteConfig;  // JSON file of the simulated remote-configuration values
    std::optional<int> deviceMemoryMB;
    std::optional<int> level;    // rooftop level 1-10: starts its scene
    bool autoplay = false;       // a bot plays the level and prints its result
    bool stats = false;          // with --autoplay: simulation speed and allocations per frame
    int levels = 1;              // with --autoplay: levels played in a row
    std::string autoplayHold;    // with --autoplay: the screen the bot stops at (start, pause, failed, end)
    float botSkill = 0.5f;       // with --autoplay: the bot's steering, 0 to 1 (CourseSteering)
    std::optional<double> soak;  // game seconds of random play over every scene, with faulty ad networks
    std::string promoFeed;       // address of the cross-promotion feed (overrides the built-in setting)
    std::string audioOut;        // WAV path: the run's mix on the frame clock instead of the device
    std::string raceReport;      // SVG path: each runner's distance to the flag over the race
    bool adsTour = false;        // a walk through the ads lab's buttons, written to the log
    // --simulate-session: seconds of a simulated session, its report and the player it models.
    std::optional<double> simulateSession;
    std::string sessionReport;                     // FILE.html (FILE.jsonl beside it)
    std::vector<std::string> compareRemoteConfig;  // two remote-config files, one session under each
    PlayerRates playerRates;
    SessionRules sessionRules;
    sim::SimulatorOptions simulator;  // the simulator's own options (summary, seeds, days, reactions)
    // Safe-area insets in pixels, as a notch or rounded corners leave them (left, top, right, bottom).
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
    } safeArea;
    bool digest = false;  // print a hash of every object's pose at the end (determinism checks)
};

struct ParseResult {
    LaunchOptions options;
    // Set when the program should exit at once with this code (help, or a bad option).
    std::optional<int> exitCode;
};

// Unknown options and bad values: one clear line on stderr and exit code 2.
ParseResult ParseLaunchOptions(int argc, char** argv);
std::string DefaultDataDir();
// The open-world scenes by name or build index (what --autoplay plays without --level).
bool IsOpenWorldScene(const std::string& scene);
// "1280x720": both sides from 160 to 8192 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height);
// "100,0,0,0": four whole numbers of pixels from 0 to 4096, left, top, right, bottom.
bool ParseSafeArea(const std::string& text, LaunchOptions::Insets& insets);

}  // namespace app
