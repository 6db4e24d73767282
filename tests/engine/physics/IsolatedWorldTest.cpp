#include "engine/physics/detail/IsolatedWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using engine::physics_detail::IsolatedBroadphase;
using engine::physics_detail::IsolatedWorld;
using engine::physics_detail::RoomyDispatcher;
using engine::physics_detail::RoomySolver;

// The same world with Bullet's own walks over every object, static ones asleep included.
class FullWalkWorld : public IsolatedWorld {
public:
    using IsolatedWorld::IsolatedWorld;
    void saveKinematicState(btScalar timeStep) override {
        btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    }
    void updateAabbs() override { btCollisionWorld::updateAabbs(); }

protected:
    void calculateSimulationIslands() override { btDiscreteDynamicsWorld::calculateSimulationIslands(); }
};

// Every object but the static ones asleep, in the order of the world's array.
std::vector<btCollisionObject*> ExpectedWalk(IsolatedWorld& world) {
    std::vector<btCollisionObject*> out;
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (IsolatedWorld::Walks(*objects[i])) out.push_back(objects[i]);
    return out;
}

template <class World>
struct Scene {
    btDefaultCollisionConfiguration config;
    RoomyDispatcher dispatcher{&config};
    IsolatedBroadphase broadphase;
    RoomySolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape tile{btVector3(1, 0.5f, 1)};
    btBoxShape crate{btVector3(0.4f, 0.4f, 0.4f)};
    std::vector<std::unique_ptr<btRigidBody>> statics, bodies;

    Scene() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~Scene() {
        btCollisionObjectArray& objects = world.getCollisionObjectArray();
        while (objects.size() > 0) world.removeCollisionObject(objects[objects.size() - 1]);
    }

    btRigidBody& AddStatic(btVector3 at) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tile);
        info.m_startWorldTransform.setOrigin(at);
        statics.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(statics.back().get());
        return *statics.back();
    }
    btRigidBody& AddCrate(btVector3 at, bool kinematic = false) {
        btScalar mass = kinematic ? 0 : 1;
        btVector3 inertia(0, 0, 0);
        if (!kinematic) crate.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &crate, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *bodies.back();
        b.setSleepingThresholds(0.3f, 0.3f);
        if (kinematic) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.forceActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(&b);
        return b;
    }
    // As the engine takes an object out: whatever rests on it wakes, static tiles too.
    void TakeOut(btRigidBody& object) {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0() == &object) world.Wake(*m->getBody1());
            if (m->getBody1() == &object) world.Wake(*m->getBody0());
        }
        world.removeRigidBody(&object);
    }
};

struct Trace {
    std::vector<uint32_t> bits;  // every body's pose and velocity after every step
    int walkMismatches = 0;      // steps at which the walked list was not ExpectedWalk
    int wokenStatics = 0;        // static objects walked because they were woken
};

void AddBits(std::vector<uint32_t>& bits, const btVector3& v) {
    for (int i = 0; i < 3; ++i) {
        uint32_t b;
        std::memcpy(&b, &v[i], sizeof b);
        bits.push_back(b);
    }
}

// Crates dropped on a floor of tiles, a kinematic crate pushing through them, a tile pulled out
// from under a resting crate and put back, a crate taken away (the last object of the array takes
// its place) and a new one dropped, while some crates fall asleep.
template <class World>
Trace Play() {
    Scene<World> s;
    std::vector<btRigidBody*> tiles;
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 5; ++z)
            tiles.push_back(
                &s.AddStatic(btVector3(2.f * static_cast<float>(x), -0.5f, 2.f * static_cast<float>(z))));
    for (int i = 0; i < 6; ++i)
        s.AddCrate(
            btVector3(1.f + 2.f * static_cast<float>(i), 0.5f + 0.3f * static_cast<float>(i % 3), 4.f));
    btRigidBody& pusher = s.AddCrate(btVector3(-1, 0.45f, 4.1f), true);

    Trace run;
    for (int step = 0; step < 200; ++step) {
        if (step < 60) {
            btTransform t = pusher.getWorldTransform();
            t.getOrigin() += btVector3(0.05f, 0, 0);
            pusher.setWorldTransform(t);
        }
        if (step == 120) s.TakeOut(*tiles[12]);  // under the third crate
        if (step == 140) s.TakeOut(*s.bodies[1]);
        if (step == 150) s.world.addRigidBody(tiles[12]);
        if (step == 160) s.AddCrate(btVector3(9, 2, 6));
        s.world.stepSimulation(0.02f, 0);
        for (const auto& b : s.bodies) {
            if (b->getWorldArrayIndex() < 0) continue;
            AddBits(run.bits, b->getWorldTransform().getOrigin());
            for (int r = 0; r < 3; ++r) AddBits(run.bits, b->getWorldTransform().getBasis().getRow(r));
            AddBits(run.bits, b->getLinearVelocity());
        }
        if constexpr (std::is_same_v<World, IsolatedWorld>) {
            if (s.world.walked() != ExpectedWalk(s.world)) ++run.walkMismatches;
            btCollisionObjectArray& objects = s.world.getCollisionObjectArray();
            for (int i = 0; i < objects.size(); ++i) {
                const btCollisionObject& o = *objects[i];
                if (IsolatedWorld::Walks(o)) {
                    run.wokenStatics += o.isStaticObject();
                    continue;
                }
                // What Bullet's walks would have left on it.
                EXPECT_EQ(o.getIslandTag(), -1);
                EXPECT_EQ(o.getCompanionId(), -2);
                EXPECT_EQ(o.getHitFraction(), 1.f);
            }
        }
    }
    return run;
}

TEST(IsolatedWorldTest, StepsSkippingStaticsAsleepGoBitForBitAsBulletsOwnWalks) {
    Trace skipping = Play<IsolatedWorld>();
    Trace full = Play<FullWalkWorld>();
    ASSERT_FALSE(full.bits.empty());
    ASSERT_EQ(skipping.bits.size(), full.bits.size());
    auto [apart, _] = std::mismatch(skipping.bits.begin(), skipping.bits.end(), full.bits.begin());
    EXPECT_TRUE(apart == skipping.bits.end())
        << "first differing value at " << apart - skipping.bits.begin() << " of " << full.bits.size();
    EXPECT_EQ(skipping.walkMismatches, 0);
    // The tiles under the crate taken away were woken and are walked from then on.
    EXPECT_GT(skipping.wokenStatics, 0);
}

// The broadphase with Bullet's own setAabb, tree walks and all.
class BulletsSetAabb : public IsolatedBroadphase {
public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    }
};

// What a broadphase holds after each pass: every pair in the cache's order, the pairs made, and
// each proxy's box, margin box and set.
struct BroadphaseRun {
    std::vector<float> trace;
    int fixedSeen = 0;  // proxies seen in the fixed set after a pass
    int fewestPairs = 1 << 30, mostPairs = 0;
};

template <class Broadphase>
BroadphaseRun PlayBroadphase() {
    Broadphase broadphase;
    btCollisionDispatcher* dispatcher = nullptr;
    struct Box {
        btVector3 centre, half;
        btBroadphaseProxy* proxy;
    };
    std::vector<Box> boxes;
    unsigned seed = 7;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // A row of tiles, crates on and over them, a few bigger blocks.
    for (int i = 0; i < 60; ++i) {
        Box b;
        b.centre = btVector3(next(-20, 20), next(-1, 6), next(-20, 20));
        b.half = btVector3(next(0.2f, 2), next(0.2f, 1), next(0.2f, 2));
        b.proxy =
            broadphase.createProxy(b.centre - b.half, b.centre + b.half, 0, nullptr, -1, -1, dispatcher);
        boxes.push_back(b);
    }
    BroadphaseRun run;
    std::vector<float>& trace = run.trace;
    for (int pass = 0; pass < 120; ++pass) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            Box& b = boxes[i];
            // Some keep still for a while (and go over to the fixed set), some creep within their
            // margin, some move on, and now and then one jumps far.
            if (i % 3 == 0 && (pass / 10) % 2 == 0) continue;
            float jump = next(0, 1);
            btVector3 step = jump < 0.03f ? btVector3(next(-15, 15), next(-3, 3), next(-15, 15))
                             : jump < 0.4f
                                 ? btVector3(next(-0.02f, 0.02f), 0, next(-0.02f, 0.02f))
                                 : btVector3(next(-0.3f, 0.3f), next(-0.1f, 0.1f), next(-0.3f, 0.3f));
            b.centre += step;
            broadphase.setAabb(b.proxy, b.centre - b.half, b.centre + b.half, dispatcher);
        }
        broadphase.calculateOverlappingPairs(dispatcher);
        const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        trace.push_back(static_cast<float>(pairs.size()));
        run.fewestPairs = std::min(run.fewestPairs, pairs.size());
        run.mostPairs = std::max(run.mostPairs, pairs.size());
        for (int p = 0; p < pairs.size(); ++p) {
            trace.push_back(static_cast<float>(pairs[p].m_pProxy0->m_uniqueId));
            trace.push_back(static_cast<float>(pairs[p].m_pProxy1->m_uniqueId));
        }
        trace.push_back(static_cast<float>(broadphase.m_newpairs));
        trace.push_back(static_cast<float>(broadphase.m_updates_done));
        for (const Box& b : boxes) {
            const auto* proxy = static_cast<const btDbvtProxy*>(b.proxy);
            trace.push_back(static_cast<float>(proxy->stage));
            if (proxy->stage == btDbvtBroadphase::STAGECOUNT) ++run.fixedSeen;
            for (int k = 0; k < 3; ++k) {
                trace.push_back(proxy->m_aabbMin[k]);
                trace.push_back(proxy->leaf->volume.Mins()[k]);
                trace.push_back(proxy->leaf->volume.Maxs()[k]);
            }
        }
    }
    for (const Box& b : boxes) broadphase.destroyProxy(b.proxy, dispatcher);
    return run;
}

TEST(IsolatedWorldTest, BroadphaseMovesBoxesAndFindsPairsAsBulletsOwnSetAabb) {
    BroadphaseRun ownRun = PlayBroadphase<IsolatedBroadphase>();
    BroadphaseRun bulletsRun = PlayBroadphase<BulletsSetAabb>();
    const std::vector<float>& own = ownRun.trace;
    const std::vector<float>& bullets = bulletsRun.trace;
    ASSERT_EQ(own.size(), bullets.size());
    auto [apart, _] = std::mismatch(own.begin(), own.end(), bullets.begin());
    EXPECT_TRUE(apart == own.end()) << "first differing value at " << apart - own.begin() << " of "
                                    << own.size();
    // The run met pairs coming and going and boxes moving between the sets.
    EXPECT_GT(bulletsRun.mostPairs, bulletsRun.fewestPairs);
    EXPECT_GT(bulletsRun.fixedSeen, 0);
}

TEST(IsolatedWorldTest, SettledBoxIsTheBoxBulletTakesAroundPoseAndPrediction) {
    // A crate turning as it falls onto a tile, after each step (its prediction is its pose), and
    // with a prediction set apart from the pose, when the box must hold both.
    struct Case {
        const char* name;
        bool predictionApart;
    };
    for (const Case& c : {Case{"settled", false}, Case{"prediction apart", true}}) {
        SCOPED_TRACE(c.name);
        Scene<IsolatedWorld> scene;
        scene.AddStatic(btVector3(0, 0, 0));
        btRigidBody& crate = scene.AddCrate(btVector3(0.3f, 2, 0));
        crate.setAngularVelocity(btVector3(0.5f, 2, 1));
        const auto* proxy = static_cast<const btDbvtProxy*>(crate.getBroadphaseHandle());
        for (int step = 0; step < 40; ++step) {
            scene.world.stepSimulation(1.f / 60, 0);
            if (c.predictionApart) {
                btTransform predicted = crate.getWorldTransform();
                predicted.getOrigin() += btVector3(0.2f, -0.1f, 0);
                crate.setInterpolationWorldTransform(predicted);
            }
            scene.world.UpdateSettledAabb(crate);
            const btVector3 settledMin = proxy->m_aabbMin, settledMax = proxy->m_aabbMax;
            scene.world.updateSingleAabb(&crate);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(settledMin[k], proxy->m_aabbMin[k]) << "step " << step << " axis " << k;
                EXPECT_EQ(settledMax[k], proxy->m_aabbMax[k]) << "step " << step << " axis " << k;
            }
        }
    }
}

}  // namespace
