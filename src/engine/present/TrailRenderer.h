#pragma once
// A trail behind a moving object: while emitting, the object's world position is sampled after
// each frame's movement (LateUpdate) whenever it has moved at least minVertexDistance from the
// last point; points older than `time` seconds of game time fade out and are dropped. The trail
// is cleared when the component is disabled or its object deactivated, so a trail shown again
// does not draw a streak from where it was hidden. With unseen frames (no window) it stays empty.
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/Color.h"
#include "engine/present/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    bool emitting = true;
    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // world units
    float startWidth = 0.2f, endWidth = 0.f;
    Color startColor = Color::White(), endColor = Color::White().WithAlpha(0.f);

    struct Point {
        Vec3 position{0.f};
        double birthTime = 0.0;  // engine game time
    };
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }

    // Sized when made, not when woken: a trail first shown mid-race (a model staged at the scene's
    // start) finds its room ready.
    TrailRenderer();
    void LateUpdate() override;
    void OnDisable() override { Clear(); }

private:
    std::vector<Point> points_;
};

}  // namespace engine
