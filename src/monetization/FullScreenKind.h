#pragma once
// The networks and full-screen formats that the ads manager's one-at-a-time rule and its time limit
// keep apart.

namespace coinlume {

enum class AdNetworkId { Max, Admob };
enum class FullScreenKind { Interstitial, Rewarded, AppOpen };

}  // namespace coinlume
