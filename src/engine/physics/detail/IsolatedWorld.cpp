#include "engine/physics/detail/IsolatedWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

namespace engine::physics_detail {

IsolatedBroadphase::IsolatedBroadphase() {
    m_cupdates = 100;  // per cent of the pairs checked per pass
    // The pair cache grows its tables only when a pair comes beyond its capacity, which a burst of
    // pairs mid-race (glass breaking) would do: grow it now with stand-in proxies, then take their
    // pairs out again. The cache's order of pairs is that of their arrival whatever its capacity.
    constexpr int kStandIns = 33;  // 33 * 32 / 2 pairs
    static_assert(kStandIns * (kStandIns - 1) / 2 >= IsolatedWorld::kRoomContacts);
    std::vector<btBroadphaseProxy> standIns(kStandIns);
    for (int i = 0; i < kStandIns; ++i) {
        standIns[i].m_uniqueId = i + 1;
        standIns[i].m_collisionFilterGroup = standIns[i].m_collisionFilterMask = -1;
    }
    for (int i = 0; i < kStandIns; ++i)
        for (int j = i + 1; j < kStandIns; ++j) m_paircache->addOverlappingPair(&standIns[i], &standIns[j]);
    for (int i = 0; i < kStandIns; ++i)
        for (int j = i + 1; j < kStandIns; ++j)
            m_paircache->removeOverlappingPair(&standIns[i], &standIns[j], nullptr);
}

void IsolatedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // From the start of the list, so that the pass checks each pair exactly once.
    m_cid = 0;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

IsolatedWorld::IsolatedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    getSolverInfo().m_minimumSolverBatchSize = 1;
    m_collisionObjects.reserve(kRoomObjects);
    m_nonStaticRigidBodies.reserve(kRoomBodies);
    // Its element list only grows; every step starts with a reset to the objects there are.
    getSimulationIslandManager()->getUnionFind().reset(kRoomObjects);
}

RoomyDispatcher::RoomyDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(IsolatedWorld::kRoomContacts);
}

RoomySolver::RoomySolver() {
    m_tmpSolverBodyPool.reserve(IsolatedWorld::kRoomBodies);
    m_tmpSolverContactConstraintPool.reserve(IsolatedWorld::kRoomContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(IsolatedWorld::kRoomContacts);
    m_orderTmpConstraintPool.reserve(IsolatedWorld::kRoomContacts);
    m_orderFrictionConstraintPool.reserve(IsolatedWorld::kRoomContacts);
}

namespace {

// Bullet's own island callback with one island per solve (batches of one), minus the typed
// constraints this world never has: each island's contacts go to the solver on their own.
class IslandSolver : public btSimulationIslandManager::IslandCallback {
public:
    IslandSolver(btConstraintSolver& solver, const btContactSolverInfo& info, btDispatcher& dispatcher,
                 btIDebugDraw* draw)
        : solver_(solver), info_(info), loose_(info), dispatcher_(dispatcher), draw_(draw) {
        loose_.m_numIterations = IsolatedWorld::kLooseIterations;
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int /*islandId*/) override {
        solver_.solveGroup(bodies, numBodies, manifolds, numManifolds, nullptr, 0,
                           AllMaySleep(bodies, numBodies) ? loose_ : info_, draw_, &dispatcher_);
    }

private:
    static bool AllMaySleep(btCollisionObject** bodies, int count) {
        for (int i = 0; i < count; ++i)
            if (bodies[i]->getActivationState() == DISABLE_DEACTIVATION) return false;
        return true;
    }

    btConstraintSolver& solver_;
    const btContactSolverInfo& info_;
    btContactSolverInfo loose_;
    btDispatcher& dispatcher_;
    btIDebugDraw* draw_;
};

}  // namespace

void IsolatedWorld::solveConstraints(btContactSolverInfo& info) {
    if (m_constraints.size() > 0) {  // not used by the engine; Bullet's own path handles them
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    // The island manager sorts each island's contacts by broadphase ids under this flag. It is off
    // for the rest of the step: the pair cache would also copy and sort every pair (and allocate
    // for it) before the narrow phase, whose results do not depend on the order of the pairs.
    btDispatcherInfo& dispatch = getDispatchInfo();
    dispatch.m_deterministicOverlappingPairs = true;
    IslandSolver islands(*m_constraintSolver, info, *m_dispatcher1, getDebugDrawer());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    m_islandManager->buildAndProcessIslands(m_dispatcher1, this, &islands);
    m_constraintSolver->allSolved(info, getDebugDrawer());
    dispatch.m_deterministicOverlappingPairs = false;
}

void IsolatedWorld::updateActivationState(btScalar timeStep) {
    // Bullet's rest time is a global constant (gDeactivationTime, 2 s): count time faster instead.
    // Only bodies allowed to sleep count it at all.
    btDiscreteDynamicsWorld::updateActivationState(timeStep * (gDeactivationTime / kRestSeconds));
}

void IsolatedWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
        // Velocities are integrated by the solver, not here.
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

// Predictive contacts are for bodies with continuous collision detection, which Bullet otherwise
// still predicts the motion of, to throw it away.
void IsolatedWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
        body->setHitFraction(1.f);
    }
}

}  // namespace engine::physics_detail
