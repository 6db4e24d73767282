#pragma once
// The narrow phase of one broadphase pair, run by Bullet's dispatcher for every pair each step.
// Bullet's own (GJK, then EPA when the shapes overlap) runs for every pair but one kind: a trigger
// pair whose manifold already holds a penetrating point, while a capsule's or sphere's core still
// crosses a trigger box well inside the box's core. Such a pair could only report what it reports
// already (points, one of them penetrating), and that is all a trigger reads of its manifold, so
// the manifold is left as it is. EPA on a runner deep inside a large trigger volume cost more than
// all of a race's solid contacts together.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// How far inside the box's core (its half extents less Bullet's margin) the other core must reach
// for the overlap to count as plain: well beyond the tolerances of GJK and EPA.
inline constexpr btScalar kPlainOverlapDepth = 0.01f;

void NearPhase(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Whether the segment from p0 to p1 passes through the inside of the box of half extents h around
// the origin (touching its surface is not enough). A zero-length segment is a point.
bool SegmentCrossesBox(const btVector3& p0, const btVector3& p1, const btVector3& h);

// Whether `other`'s core crosses the core of `box` (a box shape) kPlainOverlapDepth deep. Only
// capsules and spheres are judged; any other shape answers false.
bool PlainlyOverlaps(const btCollisionObject& box, const btCollisionObject& other);

}  // namespace engine::physics_detail
