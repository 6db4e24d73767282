/*
 * Declares the command-line options of simulated sessions and turns their raw text into values a
 * run can use. Parsing fills a SimulatorOptions object and checks little beyond counts and the
 * range of days; the reaction texts and the seed range stay strings until ResolveReactions and
 * ParseSeedRange read them. ResolveReactions therefore has to run after parsing and before the
 * reaction model is used.
 */
#include "sim/SimulatorOptions.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cmath>

#include "sim/SettingsCheck.h"

namespace sim {

// The parser keeps references to the fields of `o` and writes them when it parses, so `o` must
// outlive that call.
void AddSimulatorOptions(CLI::App& cli, SimulatorOptions& o) {
    cli.add_option("--summary-json", o.summaryJson,
                   "with --simulate-session: one JSON object per session (settings in effect and summary "
                   "figures) to FILE, or - for standard output");
    // One value per occurrence keeps the option from swallowing the arguments after it; TakeAll
    // gathers the repeats in order.
    cli.add_option("--ads-setting", o.adsSettings,
                   "with --simulate-session: one AdsSettings field, KEY=VALUE, over the remote config "
                   "(repeatable)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    cli.add_option("--player-seed", o.playerSeed,
                   "with --simulate-session: the player's seed (default --seed)");
    cli.add_option("--network-seed", o.networkSeed,
                   "with --simulate-session: the seed of the engine and the simulated ad networks (default "
                   "--seed)");
    cli.add_option("--days", o.days,
                   "with --simulate-session: play a player's sessions day after day while they come back")
        ->check(CLI::Range(1, 365))
        ->capture_default_str();
    cli.add_flag("--player-reacts", o.playerReacts,
                 "with --simulate-session: the player may end the session after full-screen ads or early");
    cli.add_option("--reaction", o.reactions,
                   "with --simulate-session: one value of the player's reactions to ads, NAME=VALUE "
                   "(repeatable; names as in the summary's \"reactions\")")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    cli.add_option("--compare-settings", o.compareSettings,
                   "with --simulate-session: remote-config files to compare over --seeds, the first one the "
                   "baseline")
        ->expected(2, 64);
    cli.add_option("--seeds", o.seeds, "with --compare-settings: the seeds, FIRST-LAST or one seed");
}

bool AnySimulatorOption(const SimulatorOptions& o) {
    // The seeds are optionals tested for presence, so an explicit seed of 0 counts as given.
    return !o.summaryJson.empty() || !o.adsSettings.empty() || o.playerSeed || o.networkSeed || o.days != 1 ||
           o.playerReacts || !o.reactions.empty() || !o.compareSettings.empty() || !o.seeds.empty();
}

// Entries apply in order, so a repeated name keeps its last value. On false, the entries before
// the bad one are already in `o.reaction`.
bool ResolveReactions(SimulatorOptions& o, std::string& why) {
    std::vector<std::string> names;
    for (const auto& [name, value] : o.reaction.Named()) names.push_back(name);
    for (const std::string& text : o.reactions) {
        size_t eq = text.find('=');
        std::string name = text.substr(0, eq);
        if (eq == std::string::npos) {
            why = fmt::format("--reaction: '{}' is not NAME=VALUE", text);
            return false;
        }
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            why = "--reaction " + UnknownKeyMessage(name, names);
            return false;
        }
        double value = 0;
        size_t used = 0;
        try {
            value = std::stod(text.substr(eq + 1), &used);
        } catch (...) {
            used = 0;
        }
        // The whole text after '=' must be consumed: "recent_seconds=30s" has 3 characters there
        // but stod uses 2, so it is refused. stod also accepts "nan" and "inf", hence the isfinite
        // test.
        if (used == 0 || used != text.size() - eq - 1 || !std::isfinite(value) || value < 0) {
            why = fmt::format("--reaction {}: '{}' is not a number of 0 or more", name, text.substr(eq + 1));
            return false;
        }
        ReactionModel& r = o.reaction;
        // The order must match that of Named(), because a name's position there picks the pointer
        // here.
        double* fields[] = {&r.quitAfterAd,        &r.quitPerRecentAd,     &r.recentSeconds,
                            &r.quitAfterAdMax,     &r.closeEarlyPerMinute, &r.returnBase,
                            &r.returnGrowthPerDay, &r.returnMax,           &r.returnDropPerAd};
        size_t index = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        // Any name not excluded here is capped at 1, so a new value that is not a chance must be
        // added.
        bool chance = name != "recent_seconds" && name != "return_drop_per_ad";
        if (chance && value > 1) {
            why = fmt::format("--reaction {}: {} is a chance and must be at most 1", name, value);
            return false;
        }
        *fields[index] = value;
    }
    return true;
}

std::optional<std::vector<std::uint64_t>> ParseSeedRange(const std::string& text) {
    unsigned long long first = 0, last = 0;
    char dash = 0, extra = 0;
    // The count tells the forms apart: "5" gives 1, "1-12" gives 3, and "1-12x" gives 4 through
    // `extra`.
    int n = std::sscanf(text.c_str(), "%llu%c%llu%c", &first, &dash, &last, &extra);
    // sscanf skips leading blanks and accepts signs, so the character check is what refuses " 5"
    // and "+5".
    if (n == 1 && text.find_first_not_of("0123456789") == std::string::npos)
        last = first;
    else if (n != 3 || dash != '-' || text.find_first_not_of("0123456789-") != std::string::npos)
        return std::nullopt;
    // The order test comes first because the unsigned difference would wrap. "1-100000" differs by
    // 99999 and passes; "0-100000" does not.
    if (last < first || last - first >= 100000) return std::nullopt;
    std::vector<std::uint64_t> seeds;
    for (unsigned long long s = first; s <= last; ++s) seeds.push_back(s);
    return seeds;
}

std::uint64_t DaySeed(std::uint64_t base, int day) {
    if (day <= 1) return base;
    // splitmix64 of the pair: neighbouring players' days do not share seeds.
    std::uint64_t z = base * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(day);
    // Xor-shifts and odd multipliers are reversible modulo 2^64, so two later days of one base
    // never get the same seed.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace sim
