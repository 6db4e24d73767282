#pragma once
// Bullet's broadphase and dynamics world, changed so that what happens to a body depends only on
// what it touches. With Bullet's defaults every body is coupled to every other one: the broadphase
// drops pairs that stopped overlapping a tenth of the pair list per step, from a cursor that walks
// the whole list, so when a pair goes depends on how many others exist; the contacts of each island
// are ordered by an unstable sort over all the world's contacts; and islands are solved in batches
// whose iterations stop together. Loose glass that no runner can touch still changed how the
// runners ran, so nothing about the glass could change without changing a race.
//  - IsolatedBroadphase checks every pair on every pass: a pair goes the pass its boxes part.
//  - IsolatedWorld sorts each island's contacts by the bodies' broadphase ids (the order in which
//    they entered the world) and solves every island on its own.
// Bodies that may sleep (loose pieces nobody drives) are cheaper: they sleep after kRestSeconds at
// rest, sleeping ones are left out of the step's motion prediction (Bullet predicts every body,
// asleep or not), and an island made only of them is solved with kLooseIterations.
// Static objects asleep cost a step nothing: Bullet walks every object of its world four times a
// step (kinematic states, bounding boxes, island tags twice), and for a static one asleep each walk
// only rewrites the same values. IsolatedWorld walks its list of the others instead (see walked()).
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class IsolatedBroadphase : public btDbvtBroadphase {
public:
    IsolatedBroadphase();
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
};

// Bullet's solver and dispatcher with their lists sized up front (see IsolatedWorld::kRoom*).
class RoomySolver : public btSequentialImpulseConstraintSolver {
public:
    RoomySolver();
};
class RoomyDispatcher : public btCollisionDispatcher {
public:
    explicit RoomyDispatcher(btCollisionConfiguration* configuration);
};

class IsolatedWorld : public btDiscreteDynamicsWorld {
public:
    // How long a body that may sleep stays below its sleeping thresholds before it sleeps: longer
    // than the top of a bounce, where a body is below a speed v for 2 v / g (0.13 s at the 0.63 m/s
    // of glass), so that nothing freezes in the air; a body sliding that slowly has stopped by then.
    static constexpr btScalar kRestSeconds = 0.2f;
    // Solver iterations for an island whose bodies may all sleep (others get the world's 10).
    static constexpr int kLooseIterations = 4;
    // Room made before the first step for a race's busiest moments (a pane of glass breaking into
    // dozens of pieces), so that Bullet's lists do not grow mid-race. The busiest course holds 22
    // contact manifolds at its peak; Bullet clears the memory of what it reserves, so room for
    // thousands more was a tenth of a headless start-up.
    static constexpr int kRoomObjects = 4096;
    static constexpr int kRoomBodies = 512;
    static constexpr int kRoomContacts = 512;

    IsolatedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);

    void solveConstraints(btContactSolverInfo& info) override;
    void saveKinematicState(btScalar timeStep) override;
    void updateAabbs() override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;

    // Bullet never wakes a static object by itself; whoever does wakes it here, so that the step's
    // walks (its bounding box) take it in from now on.
    void Wake(const btCollisionObject& object);
    // After objects of the world changed places in its array (statics only).
    void ObjectsReordered();

    // The objects a step walks, in the order of the world's array: every one but the static objects
    // asleep, which Bullet's own walks would leave as they are (island tag -1, companion -2).
    const std::vector<btCollisionObject*>& walked() const { return walked_; }
    static bool Walks(const btCollisionObject& object) {
        return !object.isStaticObject() || object.isActive();
    }

protected:
    void updateActivationState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    void Forget(btCollisionObject& object);
    void SortWalked();

    std::vector<btCollisionObject*> walked_;
};

}  // namespace engine::physics_detail
