#pragma once
// `--simulate-session`: plays a whole session headless from the splash with the player model
// against the real ads package, then writes the HTML report and its JSON lines. With
// `--compare-remote-config A B` the same seed is played once under each remote record and one
// page shows both.
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "sim/PacingLab.h"
#include "sim/SessionLog.h"

namespace app {

// "90", "90s", "30m", "1h", "1m30s" as seconds; none for anything else or a length <= 0.
std::optional<double> ParseSessionDuration(const std::string& text);

// One session on a fresh engine and a fresh data folder. `remoteConfig` replaces the options'
// file (empty: none). None, with the reason, when a named file cannot be used. A plan from the
// simulator sets the player's own seed, its starting level and its reactions to ads.
std::optional<SessionLog> PlaySession(const LaunchOptions& options, const std::string& remoteConfig,
                                      std::string& why, const sim::SessionPlan* plan = nullptr);

// The whole command: plays, writes, prints one summary line per session. Exit code.
int RunSessionSimulation(const LaunchOptions& options);

}  // namespace app
