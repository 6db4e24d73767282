// Ray casts: Bullet's broadphase walks its bounding-box trees along the ray; every candidate is
// then tested exactly per shape. (Bullet's own narrow-phase ray test misses faces the ray starts
// within about a centimetre of, and reports hits on boxes it passes beside.)
#include <cmath>
#include <vector>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ExactRay.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {
namespace {

constexpr int kRayTransparent = 1;  // see WorldImpl.cpp
// Longer rays are cut to this (metres): the broadphase works in single precision.
constexpr btScalar kMaxRayLength = 1e6f;
// The broadphase walk reaches this far past the best distance: its box test excludes a box the
// ray only touches at its end, which would lose a hit exactly at the maximum distance. The exact
// shape tests still cut at the best distance.
constexpr btScalar kBroadphaseReach = Physics::kSurfaceSkin;

bool RayShape(const ShapeGeometry& g, const btVector3& o, const btVector3& d, btScalar maxT,
              LocalRayHit& hit) {
    switch (g.kind) {
        case ColliderShapeKind::Box:
            return RayBox(o, d, g.halfExtents, maxT, Physics::kSurfaceSkin, hit);
        case ColliderShapeKind::Capsule:
            return RayCapsule(o, d, g.radius, g.halfSegment, g.axis, maxT, Physics::kSurfaceSkin, hit);
        case ColliderShapeKind::Sphere:
            return RaySphere(o, d, g.radius, maxT, Physics::kSurfaceSkin, hit);
    }
    return false;
}

struct ClosestRay final : btBroadphaseRayCallback {
    btVector3 from;
    btVector3 dir;
    int layerMask = 0;
    bool skipStatics = false;  // they are walked in the static ray tree
    bool found = false;
    btScalar best = 0;
    btVector3 normal{0, 0, 0};
    const ColliderState* collider = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        if (!(proxy->m_collisionFilterGroup & layerMask) || (proxy->m_collisionFilterMask & kRayTransparent))
            return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* sim = static_cast<const SimObject*>(object->getUserPointer());
        if (!(skipStatics && sim->kind == SimKind::Static)) Test(*sim);
        return true;
    }

    void Test(const SimObject& sim) {
        const btTransform& pose = sim.body.getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        for (const ColliderState* c : sim.colliders) {
            btVector3 centre = pose * c->offsetInSim;
            // v * basis is basisᵀ v: into the shape's frame.
            btVector3 localOrigin = (from - centre) * basis;
            btVector3 localDir = dir * basis;
            LocalRayHit hit;
            if (!RayShape(c->geometry, localOrigin, localDir, best, hit)) continue;
            if (found && !Nearer(hit.t, *c)) continue;
            found = true;
            best = hit.t;
            normal = basis * hit.normal;
            collider = c;
        }
        // Lets the rest of the walk skip boxes beyond the best hit so far.
        m_lambda_max = best + kBroadphaseReach;
    }

    // At the same distance the first collider of a body wins, and of two bodies the one registered
    // first: the answer must not depend on the order in which the trees are walked.
    bool Nearer(btScalar t, const ColliderState& c) const {
        if (t != best) return t < best;
        return c.sim != collider->sim && c.id < collider->id;
    }
};

inline bool RayMeets(const ClosestRay& ray, const btDbvtNode* node) {
    static_assert(sizeof(btDbvtAabbMm) == 2 * sizeof(btVector3));  // mi, then mx
    const btVector3* bounds = &node->volume.Mins();
    btScalar tmin = 1.f;
    return btRayAabb2(ray.from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0.f, ray.m_lambda_max);
}

// Bullet's own walk (btDbvtBroadphase::rayTest) in the same depth-first order, except that each
// tree's walk skips boxes beyond the best hit so far as soon as there is one, rather than from the
// next tree on. A box holds its shapes whole (with Bullet's margin around them), so the boxes left
// out can hold no nearer hit: the answer is the same, for fewer box tests. Children are tested
// before they are stacked, once: a box stacked before a nearer hit came in may be walked in vain,
// but its shapes then miss within the best distance, so the answer stays the same.
void WalkTree(const btDbvt& tree, ClosestRay& ray, std::vector<const btDbvtNode*>& stack) {
    if (!tree.m_root || !RayMeets(ray, tree.m_root)) return;
    if (stack.size() < 64) stack.resize(64);
    size_t top = 0;
    stack[top++] = tree.m_root;
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        if (node->isleaf()) {
            ray.process(static_cast<const btBroadphaseProxy*>(node->data));
            continue;
        }
        if (top + 2 > stack.size()) stack.resize(stack.size() * 2);
        const btDbvtNode* const* children = node->childs;
        if (RayMeets(ray, children[0])) stack[top++] = children[0];
        if (RayMeets(ray, children[1])) stack[top++] = children[1];
    }
}

}  // namespace

std::optional<RaycastHit> WorldImpl::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    if (!dirty_.empty()) Flush();
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !IsFinite(origin) || !(maxDistance >= 0.f))
        return std::nullopt;

    ClosestRay ray;
    ray.from = ToBt(origin);
    ray.dir = ToBt(direction / length);
    ray.layerMask = layerMask;
    ray.best = std::min(btScalar(maxDistance), kMaxRayLength);
    for (int i = 0; i < 3; ++i) {
        ray.m_rayDirectionInverse[i] =
            ray.dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / ray.dir[i];
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0;
    }
    ray.m_lambda_max = ray.best + kBroadphaseReach;
    if (bodiesInFixedTree_) {
        for (const btDbvt& tree : broadphase_.m_sets) WalkTree(tree, ray, rayStack_);
    } else {
        // Bullet's fixed tree holds only static objects now: the static ray tree has the solid ones.
        // Its dynamic tree has bodies, and statics that moved lately (in the static ray tree too).
        if (staticRaysDirty_) RebuildStaticRays();
        ray.skipStatics = true;
        if (bodyLayers_ & static_cast<uint32_t>(layerMask)) WalkTree(broadphase_.m_sets[0], ray, rayStack_);
        staticRays_.Walk(
            ray.from, ray.m_rayDirectionInverse, ray.m_signs,
            [&ray](SimObject& sim) {
                if ((1 << sim.layer) & ray.layerMask) ray.Test(sim);
            },
            [&ray] { return ray.m_lambda_max; });
    }
    if (!ray.found) return std::nullopt;

    RaycastHit hit;
    hit.distance = ray.best;
    hit.point = ToVec3(ray.from + ray.dir * ray.best);
    hit.normal = glm::normalize(ToVec3(ray.normal));
    hit.collider = ray.collider->collider;
    return hit;
}

}  // namespace engine::physics_detail
