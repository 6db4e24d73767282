#include "engine/physics/detail/ExactRay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

constexpr btScalar kParallel = btScalar(1e-12);

// Entry of a ray that starts outside a sphere of radius r around the origin.
bool EnterSphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t) {
    btScalar b = o.dot(d);
    btScalar c = o.length2() - r * r;
    btScalar disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Origin on the surface (or within the skin below it) with outward normal n: hits at 0 if heading in.
bool OnSurface(const btVector3& d, const btVector3& n, LocalRayHit& hit) {
    if (d.dot(n) >= 0) return false;
    hit.t = 0;
    hit.normal = n;
    return true;
}

}  // namespace

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar maxT, btScalar skin,
            LocalRayHit& hit) {
    btVector3 q(std::fabs(o.x()) - h.x(), std::fabs(o.y()) - h.y(), std::fabs(o.z()) - h.z());
    if (q.x() <= 0 && q.y() <= 0 && q.z() <= 0) {
        // Inside or on the surface: the face nearest to the origin decides.
        btScalar depth = -std::max({q.x(), q.y(), q.z()});
        if (depth > skin) return false;
        // Of the faces within the skin, the one the ray enters most steeply.
        int best = -1;
        btScalar bestDot = 0;
        for (int i = 0; i < 3; ++i) {
            if (-q[i] > skin) continue;
            btScalar side = o[i] >= 0 ? btScalar(1) : btScalar(-1);
            btScalar dot = d[i] * side;
            if (best < 0 || dot < bestDot) {
                best = i;
                bestDot = dot;
            }
        }
        if (bestDot >= 0) return false;
        btVector3 n(0, 0, 0);
        n[best] = o[best] >= 0 ? btScalar(1) : btScalar(-1);
        return OnSurface(d, n, hit);
    }

    btScalar tEnter = -std::numeric_limits<btScalar>::infinity();
    btScalar tExit = std::numeric_limits<btScalar>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        btScalar inv = btScalar(1) / d[i];
        btScalar t0 = (-h[i] - o[i]) * inv;
        btScalar t1 = (h[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
        }
        tExit = std::min(tExit, t1);
    }
    // The origin is outside: a hit enters some slab ahead of it.
    if (axis < 0 || tEnter > tExit || tExit < 0 || tEnter > maxT) return false;
    tEnter = std::max(tEnter, btScalar(0));
    hit.t = tEnter;
    hit.normal.setValue(0, 0, 0);
    hit.normal[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, btScalar radius, btScalar halfSegment, int axis,
                btScalar maxT, btScalar skin, LocalRayHit& hit) {
    btVector3 core(0, 0, 0);
    core[axis] = std::clamp(o[axis], -halfSegment, halfSegment);
    btVector3 fromCore = o - core;
    btScalar dist = fromCore.length();
    if (dist <= radius) {
        if (radius - dist > skin || dist <= kParallel) return false;
        return OnSurface(d, fromCore / dist, hit);
    }

    bool found = false;
    btScalar best = maxT;
    // The side: entry into the infinite cylinder, kept if it lies along the segment.
    btVector3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    btScalar a = dp.length2();
    btScalar c = op.length2() - radius * radius;
    if (a > kParallel && c > 0) {
        btScalar b = op.dot(dp);
        btScalar disc = b * b - a * c;
        if (disc >= 0) {
            btScalar t = (-b - std::sqrt(disc)) / a;
            btScalar along = o[axis] + t * d[axis];
            if (t >= 0 && t <= best && std::fabs(along) <= halfSegment) {
                found = true;
                best = t;
                hit.t = t;
                hit.normal = (op + dp * t) / radius;
            }
        }
    }
    // The two rounded ends.
    for (btScalar end : {-halfSegment, halfSegment}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        btScalar t;
        if (EnterSphere(o - centre, d, radius, t) && t <= best) {
            found = true;
            best = t;
            hit.t = t;
            hit.normal = (o - centre + d * t) / radius;
        }
    }
    return found;
}

bool RaySphere(const btVector3& o, const btVector3& d, btScalar radius, btScalar maxT, btScalar skin,
               LocalRayHit& hit) {
    btScalar dist = o.length();
    if (dist <= radius) {
        if (radius - dist > skin || dist <= kParallel) return false;
        return OnSurface(d, o / dist, hit);
    }
    btScalar t;
    if (!EnterSphere(o, d, radius, t) || t > maxT) return false;
    hit.t = t;
    hit.normal = (o + d * t) / radius;
    return true;
}

}  // namespace engine::physics_detail
