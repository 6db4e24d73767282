/*
 * Eases numbers and vectors over time and hands each step to a callback. Float and Vector2 fill an
 * Entry and pass it to Add, which gives it an id. PlatformEvents advances the entries, calls Apply
 * for those past their delay, and removes finished ones at the end. Callbacks may start or kill
 * tweens during that walk, so new entries wait in added_ and killed ones are only marked done.
 */
#include "engine/present/Tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>

#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    if (t >= 1.f) return 1.f;  // back and in-out curves land on 1 only up to rounding
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, 0.f, 1.f);
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.f, 1.f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.f, 1.f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.f, 1.f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.f, 1.f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, 0.f, 1.f);
        case Ease::InBack:
            return E::backIn.run(t, 0.f, 1.f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.f, 1.f);
    }
    // Reached only for a value outside the enumerators, which then eases linearly.
    return t;
}

TweenRunner& TweenRunner::Of(Engine& engine) {
    if (auto* runner = engine.GetSystem<TweenRunner>()) return *runner;
    // The constructor is private, so std::make_unique could not call it.
    auto runner = std::unique_ptr<TweenRunner>(new TweenRunner(engine));
    TweenRunner& ref = *runner;
    engine.AddSystem(std::move(runner));
    return ref;
}

TweenId TweenRunner::Add(Entry entry) {
    entry.id = nextId_++;
    // When the counter wraps round, 0 is skipped because it means no tween.
    if (nextId_ == 0) nextId_ = 1;
    if (!(entry.settings.duration >= 0.f)) entry.settings.duration = 0.f;  // also catches NaN
    if (!(entry.settings.delay >= 0.f)) entry.settings.delay = 0.f;
    TweenId id = entry.id;
    (stepping_ ? added_ : entries_).push_back(std::move(entry));
    return id;
}

TweenId TweenRunner::Float(Handle<Component> target, float from, float to, TweenSettings settings,
                           std::function<void(float)> apply, std::function<void()> onComplete) {
    Entry e;
    // Kept apart from the handle, because a handle whose component is gone tests false just like
    // one that was never set. It must be read before the handle is moved.
    e.hasTarget = static_cast<bool>(target);
    e.target = std::move(target);
    // A float travels in x, so both kinds of tween share one Entry and one interpolation.
    e.from = {from, 0.f};
    e.to = {to, 0.f};
    e.settings = settings;
    e.applyFloat = std::move(apply);
    e.onComplete = std::move(onComplete);
    return Add(std::move(e));
}

TweenId TweenRunner::Vector2(Handle<Component> target, Vec2 from, Vec2 to, TweenSettings settings,
                             std::function<void(Vec2)> apply, std::function<void()> onComplete) {
    Entry e;
    e.hasTarget = static_cast<bool>(target);
    e.target = std::move(target);
    e.from = from;
    e.to = to;
    e.isVector = true;
    e.settings = settings;
    e.applyVector = std::move(apply);
    e.onComplete = std::move(onComplete);
    return Add(std::move(e));
}

void TweenRunner::Apply(Entry& e, float progress) {
    float k = Evaluate(e.settings.ease, progress);
    // The end value is used as it stands, since the sum could miss it by rounding. Before that k
    // may pass 1 on a back curve: from 10 to 20, k = 1.1 gives 21.
    Vec2 v = progress >= 1.f ? e.to : e.from + (e.to - e.from) * k;
    if (e.isVector) {
        if (e.applyVector) e.applyVector(v);
    } else if (e.applyFloat) {
        e.applyFloat(v.x);
    }
}

void TweenRunner::Kill(TweenId id, bool complete) {
    auto kill = [&](std::vector<Entry>& list) {
        for (Entry& e : list) {
            if (e.id != id || e.done) continue;
            // Marked before the callbacks run, so killing the same id from inside them does not
            // complete it twice.
            e.done = true;
            if (complete && (!e.hasTarget || e.target)) {
                Apply(e, 1.f);
                if (auto done = std::move(e.onComplete)) done();
            }
            return true;
        }
        return false;
    };
    // The second list matters for a tween that is started and killed within the same step.
    if (!kill(entries_)) kill(added_);
}

void TweenRunner::KillTarget(const Component& target) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.hasTarget && e.target.get() == &target) e.done = true;
}

bool TweenRunner::IsActive(TweenId id) const {
    for (const auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (e.id == id) return !e.done && (!e.hasTarget || e.target);
    // A finished tween that has been removed looks the same as an id that was never given out.
    return false;
}

size_t TweenRunner::activeCount() const {
    size_t n = 0;
    for (const auto* list : {&entries_, &added_})
        for (const Entry& e : *list) n += (!e.done && (!e.hasTarget || e.target)) ? 1 : 0;
    return n;
}

void TweenRunner::PlatformEvents() {
    if (entries_.empty()) return;
    stepping_ = true;
    const float scaled = engine_->deltaTime(), unscaled = engine_->unscaledDeltaTime();
    // Index walk: callbacks may kill entries (marked done) but never move the list.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.done) continue;
        if (e.hasTarget && !e.target) {
            e.done = true;
            continue;
        }
        e.elapsed += e.settings.ignoreTimeScale ? unscaled : scaled;
        // With delay 0.5 and duration 2, an elapsed time of 1.5 gives active 1 and progress 0.5.
        // Until the delay is over apply is not called, so the target keeps whatever value it has.
        float active = e.elapsed - e.settings.delay;
        if (active < 0.f) continue;
        // A zero duration jumps to the end on the first step past the delay, without dividing by
        // zero.
        float progress = e.settings.duration > 0.f ? std::min(1.f, active / e.settings.duration) : 1.f;
        Apply(entries_[i], progress);
        // The apply callback may have killed this entry. Its onComplete must then not run here, as
        // Kill has already run it if asked to.
        if (progress >= 1.f && !entries_[i].done) {
            entries_[i].done = true;
            if (auto done = std::move(entries_[i].onComplete)) done();
        }
    }
    stepping_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.done; });
    // Joined only after the walk, so these entries first advance on the next call.
    for (Entry& e : added_) entries_.push_back(std::move(e));
    added_.clear();
}

TweenId TweenFillAmount(Image& image, float to, TweenSettings settings, std::function<void()> onComplete) {
    Handle<Component> target(&image);
    // The lambda holds a plain pointer, so the tween must be tied to target: the runner tests that
    // handle before it calls the lambda.
    Image* img = &image;
    return TweenRunner::Of(image.engine())
        .Float(
            target, image.fillAmount(), to, settings, [img](float v) { img->SetFillAmount(v); },
            std::move(onComplete));
}

TweenId TweenAnchorPos(RectTransform& rect, Vec2 to, TweenSettings settings,
                       std::function<void()> onComplete) {
    Handle<Component> target(&rect);
    RectTransform* rt = &rect;
    // The start position is read now, when the tween is made, not when its delay ends.
    return TweenRunner::Of(rect.engine())
        .Vector2(
            target, rect.anchoredPosition, to, settings, [rt](Vec2 v) { rt->anchoredPosition = v; },
            std::move(onComplete));
}

}  // namespace engine
