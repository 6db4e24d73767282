#pragma once
// The race report for level designers: a recorder that samples every runner's distance to the
// finish flag a few times a second, notes falls (a runner put back: its distance jumps up), boosts
// (its forward speed jumps by a booster's worth) and finishes, and draws it all as an SVG chart:
// one line per runner in its character's colour, time along, distance to the flag up, the events
// marked on the lines, and the final ranking as the legend. Where lines drop into fall marks the
// course is too hard; where they bunch, the opponents run together.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace content {

struct RaceSample {
    float time, distance;
};

enum class RaceEventKind { Fall, Revive, Boost, Finish };

struct RaceEvent {
    RaceEventKind kind;
    float time, distance;
};

struct RunnerTrack {
    std::string name;    // "You" or "Opponent N", with the character
    std::string colour;  // "#rrggbb"
    bool player = false;
    std::vector<RaceSample> samples;
    std::vector<RaceEvent> events;
    float finishTime = -1.f;  // < 0: did not finish
    float lastSpeed = 0.f;
    engine::Handle<engine::GameObject> runner;
};

class RaceRecorder : public engine::Component {
public:
    static constexpr float kSampleInterval = 0.2f;  // game seconds
    static constexpr float kFallJump = 3.f;         // metres a put-back runner's distance grows at least
    static constexpr float kBoostStep = 0.95f;      // forward speed gained at once by a booster
    static constexpr size_t kReservedSamples = 3000;

    void Start() override;
    void Update() override;

    const std::vector<RunnerTrack>& tracks() const { return tracks_; }
    // The chart; the ranking puts finishers by finish time, then the rest by their last distance.
    std::string Svg(const std::string& title) const;
    // Logs and returns false when the file cannot be written.
    bool Write(const std::string& path, const std::string& title) const;

private:
    void Sample();
    float elapsed_ = 0.f, nextSample_ = 0.f;
    engine::Handle<engine::GameObject> flag_;
    std::vector<RunnerTrack> tracks_;
};

// The colour a character's line is drawn in, by roster index.
const char* CharacterColour(int index);

}  // namespace content
