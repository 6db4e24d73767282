#pragma once
// The rules a simulated session must keep, counted over its log: no two full-screen ads on screen at
// once (across both SDKs, and no show refused by an SDK because another was up), no paced
// interstitial inside the gate an earlier show closed, no reward paid twice or without its own
// request's video, nothing but rewarded videos while the master switch ShowAllAds is off.
#include <string>

#include "sim/SessionLog.h"

namespace app {

struct SessionCheck {
    int fullScreenOverlaps = 0;     // a MAX and an AdMob ad on screen together
    int showsRefusedAsOverlap = 0;  // an SDK refused a show: another ad of its own was up
    int interstitialsInGate = 0;    // shown while a gate closed by an earlier show was still closed
    int rewardsPaidTwice = 0;       // requests paid more than once
    int rewardsWithoutRequest = 0;  // paid for a request never asked for or whose video never came
    int adsWhileSwitchedOff = 0;    // shows other than rewarded, and banners or MRECs, with ShowAllAds off

    bool passed() const;
    // "check: passed (full-screen overlaps 0, ...)" or "check: FAILED (...)".
    std::string Line() const;
};

SessionCheck CheckSession(const SessionLog& log);

}  // namespace app
