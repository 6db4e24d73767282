#pragma once
// What a simulated session leaves behind: every ad event the package and its SDK stand-ins raised,
// the spans of states that last (scenes, races, banners on screen, pacing gates), the player
// model's steps and the warnings the rules found. Times are seconds on the engine's real-time clock.
#include <string>
#include <utility>
#include <vector>

namespace app {

struct SessionEvent {
    double t = 0;
    // "request", "fill", "load_failed", "show", "close", "display_failed", "paid", "reward_offered",
    // "reward_paid", "reward_refused", "toast", "step", "skip"
    std::string kind;
    std::string format;   // "Banner", "MREC", "Interstitial", "Rewarded", "App Open"; empty for others
    std::string sdk;      // "MAX" or "AdMob"
    std::string network;  // who filled (the mediated network)
    std::string detail;
    double value = 0;  // revenue of a "paid" event
    int serial = 0;    // the reward request a reward event belongs to
    std::string scene;
};

struct SessionSpan {
    // "scene", "race", "background", "banner", "mrec", "banner_wish", "mrec_wish", "fullscreen" (either
    // SDK), "fullscreen_max", "fullscreen_admob", "gate_interstitial", "gate_rewarded", "gate_app_open",
    // "resume_cooldown", "ads_off" (the master switch ShowAllAds is off)
    std::string lane;
    std::string label;
    double start = 0, end = 0;
};

struct SessionWarning {
    double t = 0;
    // "interstitial_after_app_open", "fullscreen_during_race", "banner_hidden",
    // "rewarded_nothing_loaded", "reward_paid_twice", "reward_not_paid", "reward_paid_after_early_close"
    std::string rule;
    std::string text;
};

struct SessionLog {
    std::string title;  // what was run: profile, remote config, seed
    double duration = 0;
    std::vector<SessionEvent> events;
    std::vector<SessionSpan> spans;
    std::vector<SessionWarning> warnings;
    int logWarnings = 0, logErrors = 0;
    std::vector<std::pair<std::string, int>> player;  // the player model's counts ("levels finished", ...)
    long long frames = 0;
    double cpuSeconds = 0;
    // The ads manager's settings as the session ended (name, JSON value) and the placements it held
    // back, by rule; filled by the session driver for the simulator's summary.
    std::vector<std::pair<std::string, std::string>> adsSettings;
    std::vector<std::pair<std::string, int>> heldBack;
};

}  // namespace app
