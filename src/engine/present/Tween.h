#pragma once
// Tweens for the UI: a value eased from a start to an end over a duration, after an optional
// delay, in game time or in real (unscaled) time. The curves come from tweeny.
//
// Tweens belong to the engine, not to an object: like the usual tween libraries they keep
// running while their target's object is inactive, and end silently (without onComplete) when
// the target component is destroyed. They advance in frame step 1, before Update, so a component
// reading a tweened value in Update sees this frame's value. A tween made during a frame first
// moves in the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Image;
class RectTransform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack };

// Eased progress for t in [0, 1] (t is clamped). Back curves overshoot in between; every curve
// gives exactly 0 at t = 0 and 1 at t = 1.
float Evaluate(Ease ease, float t);

struct TweenSettings {
    float duration = 1.f;  // seconds
    float delay = 0.f;     // seconds, in the same clock as the tween
    Ease ease = Ease::OutQuad;
    bool ignoreTimeScale = false;  // true: real time; false: game time (stands still at time scale 0)
};

// Identifies a tween; 0 is none.
using TweenId = uint32_t;

class TweenRunner : public EngineSystem {
public:
    // The engine's runner, made on first use.
    static TweenRunner& Of(Engine& engine);

    // Eases `apply(value)` from `from` to `to`. `target` ties the tween to a component: when it is
    // destroyed the tween ends without onComplete. A null target ties it to nothing.
    TweenId Float(Handle<Component> target, float from, float to, TweenSettings settings,
                  std::function<void(float)> apply, std::function<void()> onComplete = {});
    TweenId Vector2(Handle<Component> target, Vec2 from, Vec2 to, TweenSettings settings,
                    std::function<void(Vec2)> apply, std::function<void()> onComplete = {});

    // Ends a tween; with `complete` it first jumps to its end value and runs onComplete.
    void Kill(TweenId id, bool complete = false);
    // Ends every tween tied to `target` (without completing them).
    void KillTarget(const Component& target);
    bool IsActive(TweenId id) const;
    size_t activeCount() const;

    void PlatformEvents() override;

private:
    struct Entry {
        TweenId id = 0;
        Handle<Component> target;
        bool hasTarget = false;
        Vec2 from{0.f}, to{0.f};
        bool isVector = false;
        TweenSettings settings;
        float elapsed = 0.f;  // includes the delay
        std::function<void(float)> applyFloat;
        std::function<void(Vec2)> applyVector;
        std::function<void()> onComplete;
        bool done = false;
    };
    TweenId Add(Entry entry);
    void Apply(Entry& e, float progress);

    explicit TweenRunner(Engine& engine) : engine_(&engine) {}
    Engine* engine_;
    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // made while the runner steps; joined after the step
    bool stepping_ = false;
    TweenId nextId_ = 1;
};

// Tweens an image's fill amount from its current value to `to` (clamped to [0, 1] on the way).
TweenId TweenFillAmount(Image& image, float to, TweenSettings settings,
                        std::function<void()> onComplete = {});
// Tweens a rectangle's anchored position from its current value to `to`.
TweenId TweenAnchorPos(RectTransform& rect, Vec2 to, TweenSettings settings,
                       std::function<void()> onComplete = {});

}  // namespace engine
