/*
 * Reads the session events not seen yet, then the minutes that have passed, and draws one random
 * number for each full-screen close and each minute until a draw makes the player leave, after
 * which every call returns false without drawing.
 */
#include "sim/AdReactions.h"

namespace sim {

bool IsFullScreenFormat(const std::string& format) {
    return format == "Interstitial" || format == "Rewarded" || format == "App Open";
}

AdReactions::AdReactions(const ReactionModel& model, std::uint64_t seed)
    : model_(model), random_(seed ^ 0x5EAC7104ull) {}

bool AdReactions::KeepPlaying(double now, const std::vector<app::SessionEvent>& events) {
    if (endReason_ != "planned end") return false;
    for (; seen_ < events.size(); ++seen_) {
        const app::SessionEvent& e = events[seen_];
        if (e.kind != "close" || !IsFullScreenFormat(e.format)) continue;
        // Counted before this close is stored, so a session's first full-screen ad gives 0.
        int recent = 0;
        for (double t : closes_)
            if (e.t - t <= model_.recentSeconds) ++recent;
        closes_.push_back(e.t);
        if (random_.value() < model_.QuitChanceAfterAd(recent)) {
            endReason_ = "quit after an ad";
            return false;
        }
    }
    while (now >= nextMinute_) {
        nextMinute_ += 60.0;
        if (random_.value() < model_.closeEarlyPerMinute) {
            endReason_ = "closed early";
            return false;
        }
    }
    return true;
}

}  // namespace sim
