#pragma once
// Writes a session's log as JSON lines for scripts and as one self-contained HTML page (inline
// SVG and CSS, no scripts): the timeline, revenue by format, network and minute, fill rates,
// rewards, warnings and the player's steps. A comparison page puts two sessions one above the other
// with the deltas.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/SessionLog.h"

namespace app {

// Counts over a session's events (sums, not a model of anything).
struct SessionFigures {
    struct Money {
        int impressions = 0;
        double revenue = 0;
    };
    struct Loads {
        int requests = 0, fills = 0, failures = 0;
    };
    double revenue = 0;
    int impressions = 0;
    std::map<std::pair<std::string, std::string>, Money> byFormatNetwork;  // (format, network)
    std::map<std::string, Money> byFormat;
    std::vector<double> revenuePerMinute;
    std::map<std::pair<std::string, std::string>, Loads> loads;              // (sdk, format)
    std::map<std::string, int> shows, closes, closedEarly, displayFailures;  // by format
    int rewardsOffered = 0, rewardsPaid = 0, rewardsRefused = 0;
    std::map<std::string, int> warningsByRule;
    int steps = 0, skips = 0;
};

SessionFigures Figures(const SessionLog& log);

// False (with the reason) when the file cannot be written.
bool WriteSessionJsonLines(const SessionLog& log, const std::string& path, std::string& why);
bool WriteSessionHtml(const SessionLog& log, const std::string& path, std::string& why);
bool WriteComparisonHtml(const SessionLog& a, const SessionLog& b, const std::string& path, std::string& why);

// "FILE.html" -> "FILE.jsonl"; any other name gets ".jsonl" appended.
std::string JsonLinesPathFor(const std::string& htmlPath);

}  // namespace app
