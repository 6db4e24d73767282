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

}  // namespace
