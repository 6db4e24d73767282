/*
 * Boils a finished SessionLog down to one JSON object. One pass over the events collects money by
 * format and load counts by SDK and format, another over the spans adds up the time under
 * full-screen ads, and the rest turns these sums into rates. The log is only read, never changed.
 */
#include "sim/SessionSummary.h"

#include <algorithm>
#include <map>
#include <string>

#include "sim/AdReactions.h"

namespace sim {

using nlohmann::json;

namespace {

struct Counts {
    int requests = 0, fills = 0, failures = 0, shows = 0;
    std::map<std::string, std::pair<int, int>> byNetwork;  // fills, shows
};

// Zero when there is nothing to divide by, so the JSON holds a number and not NaN.
double Ratio(int part, int whole) {
    return whole > 0 ? static_cast<double>(part) / whole : 0.0;
}

}  // namespace

json SummaryFigures(const app::SessionLog& log) {
    double revenue = 0;
    std::map<std::string, int> impressions;
    std::map<std::string, double> revenueByFormat;
    std::map<std::pair<std::string, std::string>, Counts> counts;  // (sdk, format)
    int fullScreenShows = 0, askedNothingLoaded = 0, askedOffline = 0, rewardedAsked = 0;
    for (const app::SessionEvent& e : log.events) {
        // The lookup creates an entry for every event, even one without an SDK or a format; the
        // loop that builds the rates drops those again.
        Counts& c = counts[{e.sdk, e.format}];
        // An impression is counted when it pays, not when the ad shows, so impressions and
        // full-screen shows can differ.
        if (e.kind == "paid") {
            revenue += e.value;
            revenueByFormat[e.format] += e.value;
            ++impressions[e.format];
        } else if (e.kind == "request") {
            ++c.requests;
        } else if (e.kind == "fill") {
            ++c.fills;
            ++c.byNetwork[e.network].first;
        } else if (e.kind == "load_failed") {
            ++c.failures;
        } else if (e.kind == "show") {
            ++c.shows;
            ++c.byNetwork[e.network].second;
            if (IsFullScreenFormat(e.format)) ++fullScreenShows;
        } else if (e.kind == "reward_offered") {
            ++rewardedAsked;
        } else if (e.kind == "toast") {
            // The rewarded button answers with one of these when no video can play.
            if (e.detail == "Video Ad not Available!") ++askedNothingLoaded;
            if (e.detail == "Sorry, No Internet Connection!") ++askedOffline;
        }
    }
    double underFullScreen = 0;
    for (const app::SessionSpan& s : log.spans)
        if (s.lane == "fullscreen") underFullScreen += std::max(0.0, s.end - s.start);
    // Six full-screen shows in 180 seconds are 6 / 3 = 2.0 per minute.
    const double minutes = log.duration / 60.0;

    json byFormat = json::object();
    for (const auto& [format, n] : impressions)
        byFormat[format] = {{"impressions", n}, {"revenue", revenueByFormat[format]}};
    json rates = json::object();
    for (const auto& [key, c] : counts) {
        const auto& [sdk, format] = key;
        // Pairs that had other events but neither requests nor fills get no row. Fills without a
        // request keep theirs, with a fill rate of 0.
        if (sdk.empty() || format.empty() || (c.requests == 0 && c.fills == 0)) continue;
        json networks = json::object();
        for (const auto& [network, fs] : c.byNetwork)
            networks[network] = {{"fills", fs.first}, {"shows", fs.second}};
        json row = {{"requests", c.requests},
                    {"fills", c.fills},
                    {"failures", c.failures},
                    {"fill_rate", Ratio(c.fills, c.requests)},
                    {"networks", networks}};
        // Shows are measured against fills, not requests: 10 requests, 8 fills and 6 shows give a
        // fill rate of 0.8 and a show rate of 0.75.
        if (IsFullScreenFormat(format)) {
            row["shows"] = c.shows;
            row["show_rate"] = Ratio(c.shows, c.fills);
        }
        rates[sdk][format] = row;
    }
    json heldBack = json::object();
    for (const auto& [rule, n] : log.heldBack) heldBack[rule] = n;
    int total = 0;
    for (const auto& [format, n] : impressions) total += n;
    return {{"duration", log.duration},
            {"revenue", revenue},
            {"impressions", total},
            {"by_format", byFormat},
            {"fullscreen_ads", fullScreenShows},
            {"fullscreen_per_minute", minutes > 0 ? fullScreenShows / minutes : 0.0},
            {"share_under_fullscreen", log.duration > 0 ? underFullScreen / log.duration : 0.0},
            {"fill_and_show", rates},
            {"rewarded_requests", rewardedAsked},
            {"rewarded_asked_nothing_loaded", askedNothingLoaded},
            {"rewarded_asked_offline", askedOffline},
            {"held_back", heldBack},
            {"warnings", log.warnings.size()},
            {"frames", log.frames},
            {"cpu_seconds", log.cpuSeconds}};
}

}  // namespace sim
