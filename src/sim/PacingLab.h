#pragma once
// The session simulator as a tool: checks the run's settings strictly, refuses outputs it cannot
// write before anything is played, plays one player's sessions day after day (or N settings over M
// seeds for a comparison), and writes one JSON object per session with the settings in effect and
// the summary figures. Playing a session is the host's part (the game's own session driver); this
// side owns everything around it, so it can be tested with a stand-in host.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "sim/AdReactions.h"
#include "sim/SessionLog.h"

namespace sim {

inline constexpr int kSummarySchema = 1;

struct SessionPlan {
    std::string remoteConfig;  // the file the session reads (empty: none)
    std::uint64_t playerSeed = 1, networkSeed = 1;
    int day = 1;
    int startLevel = 1;
    AdReactions* reactions = nullptr;  // null: the player plays to the planned end
};

struct LabHost {
    // Plays one session; none with `why` when it cannot be set up.
    std::function<std::optional<app::SessionLog>(const SessionPlan&, std::string& why)> play;
    // Writes the page (and its JSON lines) of a session to the options' --session-report.
    std::function<bool(const app::SessionLog&, std::string& why)> writeReport;
    // The human-readable lines printed after a session.
    std::function<std::string(const app::SessionLog&)> describe;
};

// The whole --simulate-session command except the two-file --compare-remote-config page. Exit code:
// 0, 1 when an output cannot be written, 2 for settings it refuses.
int RunPacingLab(const app::LaunchOptions& options, const LabHost& host);

// The commit the program was built from ("unknown" outside a checkout).
const char* BuildCommit();

}  // namespace sim
