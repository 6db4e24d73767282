#pragma once
// A long, messy session for finding what short tests miss: before every frame it plays random
// touches (half of them on a control on screen), drags, keys, closes of full-screen ads, trips to the
// background and focus losses, and now and then loads another scene, over every scene the catalogue has. The
// ad networks run a profile that injects every fault the stand-ins know (load errors, no fill, slow and
// jittery loads, display failures, an SDK that never initialises, a consent service that answers with an
// error), and the faults are re-armed as they are used up. Unless a remote-config file gave one,
// the remote record asks for interstitials every 5 s. Seeded: one seed, one session.
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sdk/common/AdsProfile.h"

namespace app {

class SoakDriver {
public:
    static constexpr double kSceneSecondsMin = 8.0, kSceneSecondsMax = 45.0;  // game time per scene
    static constexpr double kRearmSeconds = 20.0;                             // fault top-up period

    // The profile every soak runs under (for a given seed).
    static sdk::AdsProfile FaultyProfile(uint64_t seed);

    // Configures the engine's ad networks with FaultyProfile; `gameSeconds` is the session's length.
    SoakDriver(engine::Engine& engine, uint64_t seed, double gameSeconds);

    // Call before every frame.
    void BeforeFrame();
    bool done() const { return e_.time() >= endTime_; }
    // "soak: frames F, scenes visited V, ads shown A, faults injected I, warnings W, errors E"
    std::string SummaryLine() const;
    // Error lines that are not an injected fault's (the soak fails on any).
    int unexpectedErrors() const;
    // Why the soak failed, for the run's last line: the count and the first such line. Empty when
    // it did not.
    std::string FailureLine() const;
    const engine::LogCapture& log() const { return log_; }

private:
    void Touch();
    void Keys();
    void Lifecycle();
    void CountAds();
    void ChangeScene();
    void Rearm();
    int FaultsLeft() const;
    int AdsShown() const;  // full-screen shows the two SDKs were asked for

    engine::Engine& e_;
    engine::Random random_;
    engine::LogCapture log_;
    double endTime_;
    double nextSceneAt_ = 0, nextRearmAt_ = 0, resumeAt_ = -1, refocusAt_ = -1;
    bool fingerDown_ = false;
    int fingerId_ = 1;
    engine::Vec2 finger_{0.f};
    std::set<std::string> visited_;
    int faultsArmed_ = 0;
    long long frames_ = 0;
};

}  // namespace app
