#pragma once
// Exact ray tests against one shape in the shape's own frame. The ray's direction is unit length;
// t is the distance along it. A ray whose origin lies inside the shape deeper than `skin` misses
// it; one whose origin lies on the surface (or up to `skin` below it) hits at t = 0 if it heads
// inward and misses if it heads outward or along the surface.
#include <LinearMath/btVector3.h>

namespace engine::physics_detail {

struct LocalRayHit {
    btScalar t = 0;
    btVector3 normal{0, 0, 0};  // outward unit normal at the hit, in the shape's frame
};

// Box of half extents h around the origin.
bool RayBox(const btVector3& origin, const btVector3& dir, const btVector3& h, btScalar maxT, btScalar skin,
            LocalRayHit& hit);
// Capsule: the points within `radius` of the segment from -halfSegment to +halfSegment on `axis`.
bool RayCapsule(const btVector3& origin, const btVector3& dir, btScalar radius, btScalar halfSegment,
                int axis, btScalar maxT, btScalar skin, LocalRayHit& hit);
// Sphere of `radius` around the origin.
bool RaySphere(const btVector3& origin, const btVector3& dir, btScalar radius, btScalar maxT, btScalar skin,
               LocalRayHit& hit);

}  // namespace engine::physics_detail
