/*
 * Computes from ad and day counts the chances that the player quits or returns, each held in
 * bounds.
 */
#include "sim/ReactionModel.h"

#include <algorithm>
#include <cmath>

namespace sim {

std::vector<std::pair<std::string, double>> ReactionModel::Named() const {
    return {{"quit_after_ad", quitAfterAd},
            {"quit_per_recent_ad", quitPerRecentAd},
            {"recent_seconds", recentSeconds},
            {"quit_after_ad_max", quitAfterAdMax},
            {"close_early_per_minute", closeEarlyPerMinute},
            {"return_base", returnBase},
            {"return_growth_per_day", returnGrowthPerDay},
            {"return_max", returnMax},
            {"return_drop_per_ad", returnDropPerAd}};
}

double ReactionModel::QuitChanceAfterAd(int recentAds) const {
    // With the defaults, 3 recent ads give 0.02 + 0.01 x 3 = 0.05.
    return std::clamp(quitAfterAd + quitPerRecentAd * std::max(0, recentAds), 0.0, quitAfterAdMax);
}

double ReactionModel::ReturnChance(int daysPlayed, int adsToday) const {
    // Day 1 adds no growth. Defaults on day 3 give 0.64, and 10 ads today lower it to about 0.58.
    double loyal = std::min(returnMax, returnBase + returnGrowthPerDay * std::max(0, daysPlayed - 1));
    return std::clamp(loyal * std::exp(-returnDropPerAd * std::max(0, adsToday)), 0.0, 1.0);
}

}  // namespace sim
