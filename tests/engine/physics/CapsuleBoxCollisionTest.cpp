// The capsule-box contacts that replace Bullet's GJK for that pair must report what GJK reports:
// on random poses (any turn of either shape, touching or a little apart, shallow or deep) the
// deepest manifold point's depth and normal match GJK's closest points (EPA's when the cores
// overlap), whichever of the two objects the dispatcher sees first.
#include "engine/physics/detail/CapsuleBoxCollision.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace engine::physics_detail {
namespace {

struct Lcg {
    uint32_t state;
    float Next() {  // [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }
    btQuaternion Turn() {
        btVector3 axis(Between(-1, 1), Between(-1, 1), Between(-1, 1));
        if (axis.length2() < 1e-4f) axis = btVector3(0, 1, 0);
        return btQuaternion(axis.normalized(), Between(0, SIMD_2_PI));
    }
};

struct Gjk {
    btScalar distance;
    btVector3 normal;  // from the box toward the capsule
};

Gjk ByGjk(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
          const btTransform& boxPose) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&capsule, &box, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = capsulePose;
    in.m_transformB = boxPose;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return {out.m_distance, out.m_normalOnBInWorld};
}

// One collision pass of a world with the pair registered as the engine registers it.
struct PairWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    CapsuleBoxCollision::CreateFunc capsuleBox{false}, boxCapsule{true};
    PairWorld() {
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    }
};

TEST(CapsuleBoxCollision, MatchesGjkOnRandomPoses) {
    Lcg random{2024};
    int compared = 0, deep = 0;
    for (int trial = 0; trial < 4000 && compared < 600; ++trial) {
        btBoxShape box(
            btVector3(random.Between(0.1f, 3.f), random.Between(0.1f, 3.f), random.Between(0.1f, 3.f)));
        float radius = random.Between(0.1f, 0.6f);
        btCapsuleShape capsule(radius, random.Between(0.f, 1.5f));
        btTransform boxPose(random.Turn(), btVector3(random.Between(-5, 5), random.Between(-5, 5), 0));
        // Somewhere around the box's surface, from well inside to a little outside.
        btVector3 h = box.getHalfExtentsWithMargin();
        btVector3 local(random.Between(-1.3f, 1.3f) * h.x(), random.Between(-1.3f, 1.3f) * h.y(),
                        random.Between(-1.3f, 1.3f) * h.z());
        btTransform capsulePose(random.Turn(), boxPose(local));
        Gjk expected = ByGjk(capsule, capsulePose, box, boxPose);
        if (expected.distance > 0.015f) continue;  // apart beyond the contact threshold

        PairWorld w;
        btCollisionObject a, b;
        a.setCollisionShape(&capsule);
        a.setWorldTransform(capsulePose);
        b.setCollisionShape(&box);
        b.setWorldTransform(boxPose);
        bool capsuleFirst = trial % 2 == 0;
        w.world.addCollisionObject(capsuleFirst ? &a : &b);
        w.world.addCollisionObject(capsuleFirst ? &b : &a);
        w.world.performDiscreteCollisionDetection();
        ASSERT_EQ(w.dispatcher.getNumManifolds(), 1) << "trial " << trial;
        const btPersistentManifold& m = *w.dispatcher.getManifoldByIndexInternal(0);
        // Bullet keeps no point beyond the pair's threshold (smaller for small shapes).
        if (expected.distance > m.getContactBreakingThreshold() - 1e-3f) {
            w.world.removeCollisionObject(&a);
            w.world.removeCollisionObject(&b);
            continue;
        }
        ASSERT_GT(m.getNumContacts(), 0) << "trial " << trial << ": GJK distance " << expected.distance;
        int deepest = 0;
        for (int k = 1; k < m.getNumContacts(); ++k)
            if (m.getContactPoint(k).getDistance() < m.getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& p = m.getContactPoint(deepest);
        btVector3 normal = m.getBody0() == &a ? p.m_normalWorldOnB : -p.m_normalWorldOnB;

        // The capsule's core inside the box's: EPA's answer may also lie along an edge's
        // direction, where this test's faces give at most as shallow a way out.
        bool coresOverlap = expected.distance < -(radius + box.getMargin()) + 1e-3f;
        if (coresOverlap) {
            ++deep;
            EXPECT_LE(p.getDistance(), expected.distance + 2e-3f)
                << "trial " << trial << " radius " << radius;
        } else {
            // Cores a little apart: GJK's distance is exact. Closer, Bullet hands over to EPA, whose
            // answer is good to a few millimetres.
            bool byEpa = expected.distance < -btScalar(0.5) * (radius + box.getMargin());
            EXPECT_NEAR(p.getDistance(), expected.distance, byEpa ? 6e-3f : 1e-3f) << "trial " << trial;
            if (expected.distance > -radius + 0.01f) {
                EXPECT_GT(normal.dot(expected.normal), 0.995f)
                    << "trial " << trial << ": normal " << normal.x() << " " << normal.y() << " "
                    << normal.z() << ", GJK " << expected.normal.x() << " " << expected.normal.y() << " "
                    << expected.normal.z();
            }
        }
        ++compared;
        w.world.removeCollisionObject(&a);
        w.world.removeCollisionObject(&b);
    }
    EXPECT_GE(compared, 300);
    EXPECT_GT(deep, 0);
}

// A capsule lying along a box's face touches at both ends from the first step (GJK's manifold
// would gather the second point over later steps); an upright one on a roof touches once.
TEST(CapsuleBoxCollision, ASegmentAlongAFaceTouchesAtBothEnds) {
    btBoxShape floor(btVector3(5, 0.5f, 5));
    btCapsuleShape lying(0.4f, 1.2f), standing(0.4f, 1.2f);
    struct Case {
        const char* what;
        btQuaternion turn;
        int points;
    };
    const Case cases[] = {{"lying", btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), 2},
                          {"standing", btQuaternion::getIdentity(), 1}};
    for (const Case& c : cases) {
        PairWorld w;
        btCollisionObject capsule, box;
        btCapsuleShape& shape = c.points == 2 ? lying : standing;
        capsule.setCollisionShape(&shape);
        float above = c.points == 2 ? 0.5f + 0.4f - 0.001f : 0.5f + 0.6f + 0.4f - 0.001f;
        capsule.setWorldTransform(btTransform(c.turn, btVector3(0, above, 0)));
        box.setCollisionShape(&floor);
        box.setWorldTransform(btTransform::getIdentity());
        w.world.addCollisionObject(&box);
        w.world.addCollisionObject(&capsule);
        w.world.performDiscreteCollisionDetection();
        ASSERT_EQ(w.dispatcher.getNumManifolds(), 1) << c.what;
        const btPersistentManifold& m = *w.dispatcher.getManifoldByIndexInternal(0);
        EXPECT_EQ(m.getNumContacts(), c.points) << c.what;
        for (int k = 0; k < m.getNumContacts(); ++k)
            EXPECT_NEAR(m.getContactPoint(k).getDistance(), -0.001f, 1e-4f);
        w.world.removeCollisionObject(&capsule);
        w.world.removeCollisionObject(&box);
    }
}

}  // namespace
}  // namespace engine::physics_detail
