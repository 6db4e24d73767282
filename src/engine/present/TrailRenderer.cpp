/*
 * Trims the trail from the front and grows it at the back once per LateUpdate, which keeps the
 * points in birth order.
 */
#include "engine/present/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
constexpr size_t kTypicalPoints = 64;
}

TrailRenderer::TrailRenderer() {
    points_.reserve(kTypicalPoints);
}

void TrailRenderer::LateUpdate() {
    if (engine().options().framesUnseen) return;  // only ever drawn
    const double now = engine().time();
    const double lifetime = std::max(0.f, time);
    // Birth order means the first point still young enough ends the expired run; if none is, the
    // whole list goes.
    auto expired = std::find_if(points_.begin(), points_.end(),
                                [&](const Point& p) { return now - p.birthTime < lifetime; });
    points_.erase(points_.begin(), expired);
    // Expiry comes first, so a trail that stops emitting still fades out.
    if (!emitting || lifetime <= 0.0) return;
    Vec3 here = transform().position();
    float minDistance = std::max(0.f, minVertexDistance);
    if (points_.empty() || math::Distance(points_.back().position, here) >= minDistance)
        points_.push_back({here, now});
}

}  // namespace engine
