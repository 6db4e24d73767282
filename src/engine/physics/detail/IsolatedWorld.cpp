#include "engine/physics/detail/IsolatedWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cstring>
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
    collideStack_.resize(128);
}

// Bullet's setAabb (btDbvtBroadphase.cpp) with the same effects in the same order.
void IsolatedBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                 const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool docollide = false;
    if (proxy->stage == STAGECOUNT) {  // from the fixed set into the dynamic one
        m_sets[1].remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
        docollide = true;
    } else {
        ++m_updates_call;
        if (Intersect(proxy->leaf->volume, aabb)) {  // moving
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++m_updates_done;
                docollide = true;
            }
        } else {  // teleporting
            m_sets[0].update(proxy->leaf, aabb);
            ++m_updates_done;
            docollide = true;
        }
    }
    // Out of its stage's list, into the current stage's.
    btDbvtProxy*& from = m_stageRoots[proxy->stage];
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    btDbvtProxy*& to = m_stageRoots[m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
    if (docollide) {
        m_needcleanup = true;
        if (!m_deferedcollide) {
            CollideWithTree(m_sets[1], proxy->leaf);
            CollideWithTree(m_sets[0], proxy->leaf);
        }
    }
}

// What btDbvt::collideTTpersistentStack(tree root, leaf) finds, in its order: the tree's boxes
// that meet the leaf's, depth first and the second child first, each leaf met (but the leaf itself)
// making a pair with it. Bullet's walk stacks pairs of nodes, of which one is always the leaf here,
// tests a box only once it comes off the stack and sizes its stack anew on every call. This one
// stacks the children that meet the leaf only: the boxes that do not would end their branch
// anyway, so the boxes met, and the pairs made, come in the same order. The box test is Bullet's
// Intersect (btDbvt.h) with the leaf's box loaded once.
void IsolatedBroadphase::CollideWithTree(const btDbvt& tree, const btDbvtNode* leaf) {
    const btDbvtNode* root = tree.m_root;
    if (!root) return;
    const __m128 leafMin = _mm_load_ps(leaf->volume.Mins().m_floats);
    const __m128 leafMax = _mm_load_ps(leaf->volume.Maxs().m_floats);
    auto meets = [&](const btDbvtNode* node) {
        const __m128 apart = _mm_or_ps(_mm_cmplt_ps(leafMax, _mm_load_ps(node->volume.Mins().m_floats)),
                                       _mm_cmplt_ps(_mm_load_ps(node->volume.Maxs().m_floats), leafMin));
        return (_mm_movemask_ps(apart) & 7) == 0;
    };
    if (root == leaf || !meets(root)) return;
    const btDbvtNode** stack = collideStack_.data();
    size_t top = 0;
    stack[top++] = root;
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        if (node->isinternal()) {
            if (top + 2 > collideStack_.size()) {
                collideStack_.resize(collideStack_.size() * 2);
                stack = collideStack_.data();
            }
            const btDbvtNode* first = node->childs[0];
            const btDbvtNode* second = node->childs[1];
            if (first != leaf && meets(first)) stack[top++] = first;
            if (second != leaf && meets(second)) stack[top++] = second;
        } else {
            m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(node->data),
                                            static_cast<btDbvtProxy*>(leaf->data));
            ++m_newpairs;
        }
    }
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
    walked_.reserve(kRoomBodies);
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

void RoomySolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info) {
    if (numConstraints > 0) {
        btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
        return;
    }
    // What Bullet's leaves when there are none: both lists empty.
    m_tmpConstraintSizesPool.resizeNoInitialize(0);
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(0);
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
        // Velocities are integrated by the solver, not here. Undamped bodies (all of the engine's:
        // it sets no damping, nor Bullet's additional damping) would have their velocities scaled by
        // powf(1, step), exactly 1, at the cost of two powf calls.
        if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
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

namespace engine::physics_detail {

// --- The walks over the world's objects, without the static ones asleep -------------------------

void IsolatedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (object->isStaticObject()) {
        // What Bullet's island walks leave on a static object after every step.
        object->setIslandTag(-1);
        object->setCompanionId(-2);
        object->setHitFraction(1);
    }
    // It came last into the world's array.
    if (Walks(*object)) walked_.push_back(object);
}

void IsolatedWorld::removeCollisionObject(btCollisionObject* object) {
    if (btRigidBody::upcast(object)) {
        removeRigidBody(btRigidBody::upcast(object));
        return;
    }
    Forget(*object);
    btCollisionWorld::removeCollisionObject(object);
    SortWalked();
}

void IsolatedWorld::removeRigidBody(btRigidBody* body) {
    Forget(*body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
    // The last object of the array took the place of the one removed.
    SortWalked();
}

void IsolatedWorld::Forget(btCollisionObject& object) {
    auto it = std::find(walked_.begin(), walked_.end(), &object);
    if (it != walked_.end()) walked_.erase(it);
}

void IsolatedWorld::SortWalked() {
    std::sort(walked_.begin(), walked_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
}

namespace {
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}
bool SamePose(const btTransform& a, const btTransform& b) {
    const btMatrix3x3& p = a.getBasis();
    const btMatrix3x3& q = b.getBasis();
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(p[0], q[0]) && SameBits(p[1], q[1]) &&
           SameBits(p[2], q[2]);
}
}  // namespace

void IsolatedWorld::UpdateSettledAabb(btCollisionObject& object) {
    const btTransform& pose = object.getWorldTransform();
    if (!SamePose(pose, object.getInterpolationWorldTransform())) {
        updateSingleAabb(&object);
        return;
    }
    // As btCollisionWorld::updateSingleAabb, with one box for both poses.
    btVector3 minAabb, maxAabb;
    object.getCollisionShape()->getAabb(pose, minAabb, maxAabb);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    minAabb -= threshold;
    maxAabb += threshold;
    if (!object.isStaticObject() && !((maxAabb - minAabb).length2() < btScalar(1e12))) {
        updateSingleAabb(&object);  // Bullet takes such an object out of the simulation
        return;
    }
    m_broadphasePairCache->setAabb(object.getBroadphaseHandle(), minAabb, maxAabb, m_dispatcher1);
}

void IsolatedWorld::ObjectsReordered() {
    SortWalked();
}

void IsolatedWorld::Wake(const btCollisionObject& object) {
    bool walked = Walks(object);
    object.activate(true);
    int index = object.getWorldArrayIndex();
    if (walked || !Walks(object) || index < 0 || index >= m_collisionObjects.size() ||
        m_collisionObjects[index] != &object)
        return;
    auto at = std::lower_bound(walked_.begin(), walked_.end(), index,
                               [](const btCollisionObject* o, int i) { return o->getWorldArrayIndex() < i; });
    walked_.insert(at, m_collisionObjects[index]);
}

// Bullet's walks below, over walked_: the same objects in the same order, minus those for which
// each walk would do nothing (see walked()).

void IsolatedWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* object : walked_) {
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void IsolatedWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btCollisionWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* object : walked_)
        if (object->isActive()) updateSingleAabb(object);
}

void IsolatedWorld::calculateSimulationIslands() {
    // Predictive contacts and typed constraints merge islands too; the engine makes neither.
    if (m_predictiveManifolds.size() > 0 || m_constraints.size() > 0) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        return;
    }
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    int index = 0;
    for (btCollisionObject* object : walked_) {
        if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(1);
    }
    islands.initUnionFind(index);
    islands.findUnions(m_dispatcher1, this);
    btUnionFind& unionFind = islands.getUnionFind();
    index = 0;
    for (btCollisionObject* object : walked_) {
        if (!object->isStaticOrKinematicObject()) {
            object->setIslandTag(unionFind.find(index));
            // Where the island builder finds the object in the world's array.
            unionFind.getElement(index).m_sz = object->getWorldArrayIndex();
            object->setCompanionId(-1);
            ++index;
        } else {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    }
}

}  // namespace engine::physics_detail
