#pragma once
// Watches the real ads package and its SDK stand-ins through a session and keeps a SessionLog:
// requests from the SDKs' own request counters, fills, failures and revenue from the SDK events
// (MAX's callbacks and the events of each AdMob ad object the adapter holds), shows and closes
// from the full-screen overlay a person sees, banners from the banner overlays, the banner wishes
// and pacing gates from the ads manager's own state and answers, rewards from the reward callback
// the manager holds (wrapped, so each payout is seen), toasts from the log. It keeps no model of
// its own of when an ad may show: every gate is the package's answer of the moment.
//
// The rules a monetization engineer cares about run as the events arrive and at Finish.
// Main thread, except what the SDK threads hand over through a locked inbox.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "sdk/common/AdNetworkProfile.h"
#include "sdk/common/AdOverlay.h"
#include "sim/SessionLog.h"
#include "sim/SessionSettings.h"

namespace play {
class GameManager;
}

namespace app {

class SessionRecorder {
public:
    SessionRecorder(engine::Engine& engine, SessionRules rules = {});
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Call after every frame.
    void AfterFrame();
    // A step of the player (or of whatever drives the session), shown on the timeline.
    void Step(std::string text);
    // A step that could not be taken because its screen is missing; said in the report.
    void Skip(std::string text);
    // Ends open spans and pending checks; the log is complete after this.
    void Finish();

    const SessionLog& log() const { return log_; }
    SessionLog& log() { return log_; }
    bool raceRunning() const { return raceRunning_; }
    bool fullScreenUp() const { return fullScreenUp_; }

    struct Inbox;

private:
    struct Lane {
        bool open = false;
        double start = 0;
        std::string label;
    };
    struct RewardState {
        int payments = 0;
        bool shown = false;
        std::optional<bool> watched;  // set at the close
        double closedAt = 0;
        bool judged = false;
    };
    struct Watched {
        const void* object = nullptr;
        std::shared_ptr<void> keep;  // the ad object, kept so its address is not reused while watched
    };

    void Add(SessionEvent event);
    void Warn(double t, std::string rule, std::string text);
    void SetLane(const std::string& lane, bool on, const std::string& label, double now);
    void PollRequests(double now);
    void PollAdmobObjects(double now);
    void PollOverlays(double now);
    void PollManager(double now);
    void PollReward(double now);
    void PollLog(double now);
    void CheckRewards(double now, bool final);
    void CheckHidden(const char* what, bool wish, bool visible, double& since, bool& warned, double now);

    engine::Engine& e_;
    SessionRules rules_;
    SessionLog log_;
    std::shared_ptr<Inbox> inbox_;
    engine::LogCapture capture_;
    std::vector<std::function<void()>> unsubscribe_;
    std::unordered_map<std::string, Lane> lanes_;
    std::array<int, sdk::kAdFormatCount> gmaRequests_{}, maxRequests_{}, gmaFailures_{};
    std::array<Watched, sdk::kAdFormatCount> admobObjects_{};
    std::vector<std::optional<sdk::FullScreenOverlay>> fullScreens_;
    std::vector<bool> warnedRace_;  // per overlay source: the ad on screen was warned of
    std::unordered_map<int, RewardState> rewards_;
    int nextRewardSerial_ = 1, currentReward_ = 0;
    double lastAppOpenClose_ = -1e9;
    double bannerHiddenSince_ = -1, mrecHiddenSince_ = -1;
    bool bannerWarned_ = false, mrecWarned_ = false;
    bool raceRunning_ = false, fullScreenUp_ = false;
    double lastGameTime_ = 0;  // game time at the previous frame's poll
    std::string scene_;
    engine::Handle<play::GameManager> level_;
    bool finished_ = false;
};

}  // namespace app
