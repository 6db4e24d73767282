#include "engine/physics/detail/CapsuleBoxCollision.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Squared distance from the point to the box, and the box's nearest point.
btScalar PointBox(const btVector3& p, const btVector3& h, btVector3& nearest) {
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        btScalar c = std::clamp(p[i], -h[i], h[i]);
        nearest[i] = c;
        d2 += (p[i] - c) * (p[i] - c);
    }
    return d2;
}

// A segment that meets the box: of the six faces, the one the segment leaves by moving least far
// along the face's normal (each point of the segment must end outside that face).
SegmentBoxContact ThroughFaces(const btVector3& p0, const btVector3& p1, const btVector3& h) {
    SegmentBoxContact best;
    best.touching = true;
    btScalar leastMove = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        for (btScalar side : {btScalar(1), btScalar(-1)}) {
            btScalar deepest = std::min(side * p0[i], side * p1[i]);
            btScalar move = h[i] - deepest;
            if (move < leastMove) {
                leastMove = move;
                best.along = side * p0[i] <= side * p1[i] ? 0 : 1;
                const btVector3& p = best.along == 0 ? p0 : p1;
                best.normal = btVector3(0, 0, 0);
                best.normal[i] = side;
                best.onBox = btVector3(std::clamp(p[0], -h[0], h[0]), std::clamp(p[1], -h[1], h[1]),
                                       std::clamp(p[2], -h[2], h[2]));
                best.onBox[i] = side * h[i];
            }
        }
    }
    best.distance = -leastMove;
    return best;
}

}  // namespace

SegmentBoxContact ClosestSegmentBox(const btVector3& p0, const btVector3& p1, const btVector3& h) {
    // The squared distance to the box along the segment, p(t) = p0 + t u, is convex and, between
    // the parameters where a coordinate crosses a face's plane, one quadratic: the least of those
    // pieces' minima is the closest approach.
    btVector3 u = p1 - p0;
    std::array<btScalar, 8> cuts{};
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (u[i] == 0) continue;
        for (btScalar plane : {-h[i], h[i]}) {
            btScalar t = (plane - p0[i]) / u[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    for (int k = 1; k < n; ++k)  // at most eight: an insertion sort
        for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    btScalar bestT = 0, best2 = BT_LARGE_FLOAT;
    for (int k = 0; k + 1 < n; ++k) {
        btScalar t0 = cuts[k], t1 = cuts[k + 1];
        btScalar mid = btScalar(0.5) * (t0 + t1);
        btScalar a = 0, b = 0;  // the piece: a t^2 + b t + c
        for (int i = 0; i < 3; ++i) {
            btScalar x = p0[i] + mid * u[i];
            if (std::fabs(x) <= h[i]) continue;  // within the slab: no share in the distance
            btScalar plane = x > 0 ? h[i] : -h[i];
            a += u[i] * u[i];
            b += 2 * u[i] * (p0[i] - plane);
        }
        btScalar t = a > 0 ? std::clamp(-b / (2 * a), t0, t1) : t0;
        btVector3 nearest;
        btScalar d2 = PointBox(p0 + t * u, h, nearest);
        if (d2 < best2) {
            best2 = d2;
            bestT = t;
        }
    }
    SegmentBoxContact c;
    btVector3 p = p0 + bestT * u;
    btScalar d2 = PointBox(p, h, c.onBox);
    // Closer than this the normal is no longer well defined: treat the segment as inside.
    constexpr btScalar kTouching = btScalar(1e-10);
    if (d2 <= kTouching) return ThroughFaces(p0, p1, h);
    c.distance = std::sqrt(d2);
    c.normal = (p - c.onBox) / c.distance;
    c.along = bestT;
    return c;
}

CapsuleBoxCollision::CapsuleBoxCollision(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* capsule,
                                         const btCollisionObjectWrapper* box, bool swapped)
    : btActivatingCollisionAlgorithm(info, capsule, box), swapped_(swapped) {
    const btCollisionObject* a = capsule->getCollisionObject();
    const btCollisionObject* b = box->getCollisionObject();
    if (m_dispatcher->needsCollision(a, b)) {
        // Capsule first: the manifold's points have their normals on the box.
        manifold_ = m_dispatcher->getNewManifold(a, b);
        ownManifold_ = true;
    }
}

CapsuleBoxCollision::~CapsuleBoxCollision() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxCollision::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();

    btVector3 half(0, 0, 0);
    half[capsule->getUpAxis()] = capsule->getHalfHeight();
    btTransform toBox = boxPose.inverseTimes(capsulePose);
    btVector3 p0 = toBox(half), p1 = toBox(-half);
    btVector3 core = box->getHalfExtentsWithoutMargin();
    btScalar margin = box->getMargin(), radius = capsule->getRadius();

    result->setPersistentManifold(manifold_);
    SegmentBoxContact c = ClosestSegmentBox(p0, p1, core);
    btScalar reach = radius + margin;
    btScalar breaking = manifold_->getContactBreakingThreshold();
    auto report = [&](const SegmentBoxContact& at) {
        btVector3 normal = boxPose.getBasis() * at.normal;
        btVector3 onBox = boxPose(at.onBox + at.normal * margin);
        result->addContactPoint(normal, onBox, at.distance - reach);
    };
    if (c.distance - reach < breaking) {
        report(c);
        // Lying along a face: the segment's far end touches as closely (a runner against a wall).
        if (!c.touching && capsule->getHalfHeight() > 0) {
            const btVector3& far = c.along < btScalar(0.5) ? p1 : p0;
            btVector3 nearest;
            btScalar d2 = PointBox(far, core, nearest);
            if (d2 > 0) {
                SegmentBoxContact end;
                end.distance = std::sqrt(d2);
                end.normal = (far - nearest) / end.distance;
                end.onBox = nearest;
                constexpr btScalar kSameFace = btScalar(0.9999);
                constexpr btScalar kAsClose = btScalar(0.005);
                if (end.distance - reach < breaking && end.normal.dot(c.normal) > kSameFace &&
                    std::fabs(end.distance - c.distance) < kAsClose)
                    report(end);
            }
        }
    }
    if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxCollision::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollision));
    return m_swapped ? new (memory) CapsuleBoxCollision(info, body1, body0, true)
                     : new (memory) CapsuleBoxCollision(info, body0, body1, false);
}

}  // namespace engine::physics_detail
