/*
 * Judges a session's log after the fact by comparing spans of lanes with each other and with the
 * times of events. CheckSession makes one pass over the events, remembering which reward requests
 * were offered and delivered, so the events must already be in time order: a payment is checked
 * against what came before it. The log itself is not changed.
 */
#include "sim/SessionCheck.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <vector>

namespace app {
namespace {

// Both on screen for more than an instant: spans that only touch (one ends the frame the other
// starts) follow each other.
bool Overlap(const SessionSpan& a, const SessionSpan& b) {
    return a.start < b.end && b.start < a.end;
}

std::vector<const SessionSpan*> Lane(const SessionLog& log, const char* lane) {
    std::vector<const SessionSpan*> out;
    for (const SessionSpan& s : log.spans)
        if (s.lane == lane) out.push_back(&s);
    return out;
}

// Half-open: a show in the frame a span starts is inside it, one in the frame it ends is not.
bool Inside(const std::vector<const SessionSpan*>& spans, double t) {
    for (const SessionSpan* s : spans)
        if (s->start <= t && t < s->end) return true;
    return false;
}

}  // namespace

bool SessionCheck::passed() const {
    return fullScreenOverlaps == 0 && showsRefusedAsOverlap == 0 && interstitialsInGate == 0 &&
           rewardsPaidTwice == 0 && rewardsWithoutRequest == 0 && adsWhileSwitchedOff == 0;
}

std::string SessionCheck::Line() const {
    return fmt::format(
        "check: {} (full-screen overlaps {}, shows refused by an SDK for an ad on screen {}, interstitials "
        "in a closed gate {}, rewards paid twice {}, rewards paid without their request {}, ads other than "
        "rewarded with ShowAllAds off {})",
        passed() ? "passed" : "FAILED", fullScreenOverlaps, showsRefusedAsOverlap, interstitialsInGate,
        rewardsPaidTwice, rewardsWithoutRequest, adsWhileSwitchedOff);
}

SessionCheck CheckSession(const SessionLog& log) {
    SessionCheck c;
    const auto maxUp = Lane(log, "fullscreen_max"), admobUp = Lane(log, "fullscreen_admob");
    for (const SessionSpan* a : maxUp)
        for (const SessionSpan* b : admobUp)
            if (Overlap(*a, *b)) ++c.fullScreenOverlaps;

    // A gate that was already closed before the frame of the show; the show's own push starts a span
    // at its own frame.
    const auto gates = Lane(log, "gate_interstitial");
    const auto off = Lane(log, "ads_off");
    std::set<int> offered, delivered;  // reward requests asked for; whose video came (or failed to)
    std::map<int, int> paid;
    for (const SessionEvent& ev : log.events) {
        if (ev.kind == "show" && ev.format == "Interstitial") {
            for (const SessionSpan* g : gates)
                if (g->start < ev.t && ev.t < g->end) {
                    ++c.interstitialsInGate;
                    // Stops at the first match, so one show counts once even if several gate spans
                    // contain it.
                    break;
                }
        }
        if (ev.kind == "show" && ev.format != "Rewarded" && Inside(off, ev.t)) ++c.adsWhileSwitchedOff;
        if (ev.kind == "display_failed" && ev.detail.find("already showing") != std::string::npos)
            ++c.showsRefusedAsOverlap;
        if (ev.kind == "reward_offered") offered.insert(ev.serial);
        // Serial 0 means the show was tied to no request. A failed display counts as delivered
        // too, so only a payment with neither is reported.
        if ((ev.kind == "show" || ev.kind == "display_failed") && ev.format == "Rewarded" && ev.serial)
            delivered.insert(ev.serial);
        if (ev.kind == "reward_paid") {
            // Counts a request once, at its second payment; a third adds nothing here. The check
            // below runs for each payment instead.
            if (++paid[ev.serial] == 2) ++c.rewardsPaidTwice;
            if (!offered.count(ev.serial) || !delivered.count(ev.serial)) ++c.rewardsWithoutRequest;
        }
    }
    // Banners last, so their spans are compared rather than a moment. Each overlapping pair adds
    // one: a banner span crossing two switched-off spans adds 2.
    for (const char* lane : {"banner", "mrec"})
        for (const SessionSpan* b : Lane(log, lane))
            for (const SessionSpan* o : off)
                if (Overlap(*b, *o)) ++c.adsWhileSwitchedOff;
    return c;
}

}  // namespace app
