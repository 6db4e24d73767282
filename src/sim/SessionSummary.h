#pragma once
// The figures a monetization team reads off one simulated session, as a JSON object: revenue,
// impressions by format, full-screen ads per minute, the share of the session under full-screen
// ads, fill and show rates by SDK, format and network, rewarded videos asked for with nothing
// loaded, and the placements the ads manager held back by rule.
#include <nlohmann/json.hpp>

#include "sim/SessionLog.h"

namespace sim {

nlohmann::json SummaryFigures(const app::SessionLog& log);

}  // namespace sim
