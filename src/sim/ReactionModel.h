#pragma once
// How the simulated player reacts to ads. These are assumptions, not measurements: each value is a
// starting point to be fitted to the game's own analytics (session lengths, quits right after an
// ad, next-day returns by the ads seen that day). The reasoning behind each default is in the
// README's "pacing lab" section.
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct ReactionModel {
    // Right after each full-screen ad closes: the chance that the player ends the session there.
    double quitAfterAd = 0.02;
    // ... plus this much for every other full-screen ad seen in the last `recentSeconds`.
    double quitPerRecentAd = 0.01;
    double recentSeconds = 300.0;
    double quitAfterAdMax = 0.5;  // the chance never grows past this
    // The player closes the game before the session's planned end: a chance per minute of play.
    double closeEarlyPerMinute = 0.05;
    // Multi-day runs: the chance of coming back the next day with no full-screen ads today,
    // growing with each day already played (loyal players return more), at most `returnMax`...
    double returnBase = 0.40;
    double returnGrowthPerDay = 0.12;
    double returnMax = 0.95;
    // ... multiplied by exp(-returnDropPerAd x full-screen ads seen today).
    double returnDropPerAd = 0.01;

    // Every value with its name, as the report and the summary print them.
    std::vector<std::pair<std::string, double>> Named() const;

    // The chance of quitting after a full-screen ad, given the other full-screen ads in the window.
    double QuitChanceAfterAd(int recentAds) const;
    // The chance of a next-day return after `daysPlayed` days (1 after the first), with `adsToday`.
    double ReturnChance(int daysPlayed, int adsToday) const;
};

}  // namespace sim
