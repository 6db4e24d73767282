#pragma once
// The player's reactions to ads within one session (ReactionModel): after each full-screen ad
// closes it may leave, the more likely the more full-screen ads it saw in the last minutes, and
// each minute of play it may close the game of its own accord. It reads the session's log as it
// grows and draws from its own seeded generator, so the same seed and the same session end alike.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "sim/ReactionModel.h"
#include "sim/SessionLog.h"

namespace sim {

class AdReactions {
public:
    AdReactions(const ReactionModel& model, std::uint64_t seed);

    // After every frame: false once the player has decided to leave.
    bool KeepPlaying(double now, const std::vector<app::SessionEvent>& events);
    // "planned end", "quit after an ad" or "closed early".
    const std::string& endReason() const { return endReason_; }
    int fullScreenAds() const { return static_cast<int>(closes_.size()); }

private:
    ReactionModel model_;
    engine::Random random_;
    size_t seen_ = 0;  // events already read
    std::vector<double> closes_;
    double nextMinute_ = 60.0;
    std::string endReason_ = "planned end";
};

// A full-screen format: "Interstitial", "Rewarded" or "App Open".
bool IsFullScreenFormat(const std::string& format);

}  // namespace sim
