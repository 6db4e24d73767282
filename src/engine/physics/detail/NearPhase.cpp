/*
 * Decides for each pair whether its existing contact points can stand or Bullet must compute them
 * again. NearPhase makes the cheap checks, KeepsReporting then inspects the manifold, and
 * PlainlyOverlaps brings the other shape's core into the box's frame for SegmentCrossesBox. A
 * failed check anywhere on this path leads to Bullet's default callback.
 */
#include "engine/physics/detail/NearPhase.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

bool SegmentCrossesBox(const btVector3& p0, const btVector3& p1, const btVector3& h) {
    btVector3 d = p1 - p0;
    // Fractions of the segment still inside every slab so far: x from -2 to 2 against h 1 leaves
    // 0.25 to 0.75.
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        // Taking the depth off a thin box can leave no core.
        if (!(h[i] > 0)) return false;
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (!(std::fabs(p0[i]) < h[i])) return false;
            continue;
        }
        btScalar a = (-h[i] - p0[i]) / d[i];
        btScalar b = (h[i] - p0[i]) / d[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        // Strict, so a segment from -2 to -1 that ends on the face of h 1 gives 1 and 1, a miss.
        if (!(enter < leave)) return false;
    }
    return true;
}

bool PlainlyOverlaps(const btCollisionObject& box, const btCollisionObject& other) {
    if (box.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    // Stays zero for a sphere, whose core is its centre point.
    btVector3 half(0, 0, 0);
    const btCollisionShape& shape = *other.getCollisionShape();
    switch (shape.getShapeType()) {
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            half[capsule.getUpAxis()] = capsule.getHalfHeight();
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            break;
        default:
            return false;
    }
    const auto& boxShape = static_cast<const btBoxShape&>(*box.getCollisionShape());
    btVector3 core = boxShape.getHalfExtentsWithoutMargin() -
                     btVector3(kPlainOverlapDepth, kPlainOverlapDepth, kPlainOverlapDepth);
    btTransform toBox = box.getWorldTransform().inverseTimes(other.getWorldTransform());
    return SegmentCrossesBox(toBox(half), toBox(-half), core);
}

namespace {

bool KeepsReporting(btCollisionAlgorithm& algorithm, const btCollisionObject& a, const btCollisionObject& b) {
    btPersistentManifold* buffer[2];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(buffer, 0, 2);
    algorithm.getAllContactManifolds(manifolds);
    if (manifolds.size() != 1) return false;
    const btPersistentManifold& m = *manifolds[0];
    bool penetrating = false;
    for (int k = 0; k < m.getNumContacts(); ++k) penetrating |= m.getContactPoint(k).getDistance() <= 0;
    return penetrating && (PlainlyOverlaps(a, b) || PlainlyOverlaps(b, a));
}

}  // namespace

void NearPhase(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A pair has no algorithm until the default callback has created one, so a new pair goes there
    // first.
    if (pair.m_algorithm && !(a->hasContactResponse() && b->hasContactResponse()) &&
        dispatcher.needsCollision(a, b) && KeepsReporting(*pair.m_algorithm, *a, *b))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine::physics_detail
