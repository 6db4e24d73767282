/*
 * Returns a repaired copy of a course and leaves the given one unchanged. The first pass mends or
 * drops roofs, and the second tests each feature against the roofs that remain. This order matters
 * because a feature's limits depend on the final roof list, including which roof is last. The
 * closing steps then guarantee at least one roof and a finish.
 */
#include "content/CourseCheck.h"

#include <cmath>

#include "engine/core/Log.h"

namespace content {

namespace {

constexpr float kFinishFromEnd = 3.f;

const char* KindName(FeatureKind kind) {
    switch (kind) {
        case FeatureKind::Hurdle:
            return "hurdle";
        case FeatureKind::SlideBar:
            return "slide bar";
        case FeatureKind::LongSlide:
            return "long slide";
        case FeatureKind::Booster:
            return "booster";
        case FeatureKind::SideBooster:
            return "side booster";
        case FeatureKind::Vault:
            return "vault block";
        case FeatureKind::Glass:
            return "glass pane";
        case FeatureKind::SlowMotion:
            return "slow motion";
        case FeatureKind::Hint:
            return "hint";
        case FeatureKind::Zipline:
            return "zipline";
        case FeatureKind::WallRun:
            return "wall run";
        case FeatureKind::Checkpoint:
            return "checkpoint";
        case FeatureKind::Coins:
            return "coins";
        case FeatureKind::Finish:
            return "finish";
    }
    // Reached only by a value outside the enumerators, such as a cast number, so the log still
    // gets a word.
    return "feature";
}

// Why a feature on roof `index` (of `count`) of length `length` cannot be built, or nullptr.
const char* FeatureFault(const Feature& f, size_t index, size_t count, float length) {
    bool last = index + 1 == count;
    // Both roof edges count as inside. NaN and infinity fail here, before the checks by kind, so a
    // misplaced zipline is reported for its position and not its length.
    bool onRoof = std::isfinite(f.at) && f.at >= 0.f && f.at <= length;
    if (!onRoof)
        return f.kind == FeatureKind::Checkpoint ? "has no platform under it" : "lies outside its roof";
    switch (f.kind) {
        case FeatureKind::Zipline:
            return !(f.length > 0.f) ? "has no end: its length is not above 0" : nullptr;
        case FeatureKind::LongSlide:
            return !(f.length > 0.f) ? "has a length that is not above 0" : nullptr;
        case FeatureKind::WallRun:
            return last ? "has no gap: it is on the last roof" : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

Course CheckedCourse(const Course& course) {
    Course checked = course;
    // Copying first keeps the name, look, speeds and opponents; only the roofs are rebuilt.
    checked.roofs.clear();
    float carriedGap = 0.f;
    for (size_t k = 0; k < course.roofs.size(); ++k) {
        Roof roof = course.roofs[k];
        // The negated comparison is also true for NaN, which a plain `< 0` would let through;
        // isfinite adds infinity.
        if (!(roof.gapBefore >= 0.f) || !std::isfinite(roof.gapBefore)) {
            engine::Log::Error("course {}: roof {} has a gap of {} m before it: taken as 0", course.name, k,
                               roof.gapBefore);
            roof.gapBefore = 0.f;
        }
        if (!(roof.width >= 0.f) || !std::isfinite(roof.width)) {
            engine::Log::Error("course {}: roof {} has a width of {} m: the course's width is used",
                               course.name, k, roof.width);
            roof.width = 0.f;
        }
        if (!(roof.length > 0.f) || !std::isfinite(roof.length)) {
            engine::Log::Error("course {}: roof {} has a length of {} m: left out with its {} features",
                               course.name, k, roof.length, roof.features.size());
            // The gap was mended above, so the sum stays a valid number. If a dropped roof had a
            // gap of 3 and the next has 4, the next gets 7. Gaps carried past the final roof are
            // discarded.
            carriedGap += roof.gapBefore;
            continue;
        }
        roof.gapBefore += carriedGap;
        carriedGap = 0.f;
        checked.roofs.push_back(std::move(roof));
    }

    // Set only by a finish that is kept, so one dropped for lying outside its roof still leads to
    // the replacement flag below.
    bool finish = false;
    for (size_t k = 0; k < checked.roofs.size(); ++k) {
        Roof& roof = checked.roofs[k];
        std::vector<Feature> kept;
        kept.reserve(roof.features.size());
        for (const Feature& f : roof.features) {
            if (const char* fault = FeatureFault(f, k, checked.roofs.size(), roof.length)) {
                engine::Log::Error("course {}: the {} at {} m on roof {} {}: left out", course.name,
                                   KindName(f.kind), f.at, k, fault);
                continue;
            }
            finish = finish || f.kind == FeatureKind::Finish;
            kept.push_back(f);
        }
        roof.features = std::move(kept);
    }

    // Must run before the finish step, which calls back() on the list and would be undefined on an
    // empty one. The substitute roof has no features, so it gets its flag there.
    if (checked.roofs.empty()) {
        engine::Log::Error("course {}: no roof to build: a single start roof with a flag stands in",
                           course.name);
        checked.roofs.push_back({.length = 30.f});
    }
    if (!finish) {
        Roof& last = checked.roofs.back();
        // A 30 m last roof gets the flag at 27 m; one shorter than 3 m gets it at 0, which keeps
        // the flag on the roof.
        float at = std::fmax(0.f, last.length - kFinishFromEnd);
        engine::Log::Error("course {}: no finish: a flag is placed at {} m on roof {}, the last", course.name,
                           at, checked.roofs.size() - 1);
        last.features.push_back({.kind = FeatureKind::Finish, .at = at});
    }
    return checked;
}

}  // namespace content
