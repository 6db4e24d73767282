#pragma once
// The session simulator's own options (beside --simulate-session): machine-readable output, single
// settings, separate seeds, the player's reactions to ads, multi-day runs and the N x M comparison.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/ReactionModel.h"

namespace CLI {
class App;
}

namespace sim {

struct SimulatorOptions {
    std::string summaryJson;               // FILE or "-" (standard output): one JSON object per session
    std::vector<std::string> adsSettings;  // "KEY=VALUE" over the remote record's "AdsSettings"
    std::optional<std::uint64_t> playerSeed, networkSeed;  // none: --seed
    int days = 1;                                          // sessions day after day while the player returns
    bool playerReacts = false;  // the player may leave after ads or early (always on with --days > 1)
    std::vector<std::string> reactions;        // "NAME=VALUE" over the reaction model's defaults
    ReactionModel reaction;                    // the defaults with `reactions` applied (set by Resolve)
    std::vector<std::string> compareSettings;  // N remote-config files, the first one the baseline
    std::string seeds;                         // "1-12" or "5": the seeds of a comparison
};

// Adds the options to the program's parser.
void AddSimulatorOptions(CLI::App& cli, SimulatorOptions& options);

// True when any of these options was given (they need --simulate-session).
bool AnySimulatorOption(const SimulatorOptions& options);

// Applies `reactions` to `reaction`; false with `why` for an unknown name or a bad value.
bool ResolveReactions(SimulatorOptions& options, std::string& why);

// "1-12" (inclusive) or "5"; none for anything else or more than 100000 seeds.
std::optional<std::vector<std::uint64_t>> ParseSeedRange(const std::string& text);

// The seeds of day `day` (1 = the first) of a player: day 1 uses the base seed as given, so that a
// one-day run is the plain session of that seed.
std::uint64_t DaySeed(std::uint64_t base, int day);

}  // namespace sim
