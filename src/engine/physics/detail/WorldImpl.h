#pragma once
// Internals of the physics world: the Bullet objects behind colliders and bodies, the transform
// sync and the trigger/contact bookkeeping. Only sources of the physics folder include this.
//
// Every collider and body is backed by a "sim object", one btRigidBody each:
//  - a static collider (no body on its object) has its own mass-0 object, static or trigger;
//  - a body's solid colliders form its shape (the collider itself when there is one, a compound
//    otherwise); a body with none moves but touches nothing;
//  - a body's trigger colliders have their own kinematic no-contact-response objects that are put
//    at the body's pose before every step.
// Structural changes (new colliders, sizes, trigger flags, layers, kinematic switches) take the sim
// object out of the Bullet world at once and rebuild it at the next flush (before a step or a ray).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/CapsuleBoxCollision.h"
#include "engine/physics/detail/IsolatedWorld.h"
#include "engine/physics/detail/StaticRayTree.h"

namespace engine::physics_detail {

enum class SimKind : uint8_t { Static, StaticTrigger, Body, AttachedTrigger };

// A collider's shape, scaled, in its own frame: what the exact ray tests use.
struct ShapeGeometry {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    btVector3 halfExtents{0, 0, 0};  // box
    btScalar radius = 0;             // capsule, sphere
    btScalar halfSegment = 0;        // capsule: half the length of its core segment
    int axis = 1;                    // capsule: 1 = Y, 2 = Z

    bool operator==(const ShapeGeometry& o) const {
        return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius &&
               halfSegment == o.halfSegment && axis == o.axis;
    }
};

struct SimObject;
struct BodyState;

struct ColliderState {
    Collider* collider = nullptr;
    uint32_t id = 0;                 // unique per registration; orders pairs deterministically
    bool trigger = false;            // as registered (a change re-registers)
    SimObject* sim = nullptr;        // where its shape lives: its own object or its body's
    std::unique_ptr<SimObject> own;  // its own object, when static or an attached trigger
    BodyState* follows = nullptr;    // attached trigger: the body it moves with
    std::unique_ptr<btCollisionShape> shape;
    ShapeGeometry geometry;
    btVector3 scaledCenter{0, 0, 0};  // centre in the object's axes, times the object's scale
    btVector3 offsetInSim{0, 0, 0};   // centre in the sim object's frame
    Vec3 builtScale{0.f};             // object scale the shape was built for
    bool shapeDirty = true;
    int registryIndex = -1;
};

// A static one watches its object's transform (see WorldImpl::PollStatics).
struct SimObject final : TransformWatcher {
    explicit SimObject(btCollisionShape* initialShape);
    ~SimObject() = default;
    void TransformChanged() override;
    btRigidBody body;
    SimKind kind = SimKind::Static;
    GameObject* object = nullptr;
    BodyState* bodyState = nullptr;         // kind Body
    std::vector<ColliderState*> colliders;  // Body: its solid colliders; otherwise exactly one
    std::unique_ptr<btCompoundShape> compound;
    btVector3 frameOffset{0, 0, 0};  // sim origin relative to the object's pose, in object axes
    int rawLayer = 0;                // object's layer field when last built (to notice changes)
    int layer = 0;                   // the same, in range
    unsigned version = 0;            // object's transform version when last placed
    int staticIndex = -1;            // position in WorldImpl::statics_
    WorldImpl* movesTo = nullptr;    // static: the world told when its object may have moved
    bool moveQueued = false;         // static: in that world's list of objects to poll
    bool inWorld = false;
    bool dirty = false;
    // What the pair filter needs, set on every rebuild.
    bool moving = false, dynamic = false, trigger = false, collides = false;
};

struct BodyState {
    BodyState(Rigidbody& rb, btCollisionShape* emptyShape) : rigidbody(&rb), sim(emptyShape) {}
    Rigidbody* rigidbody;
    SimObject sim;
    std::vector<ColliderState*> triggers;  // the object's trigger colliders, moving with it
    Vec3 position{0.f};                    // object pose as last placed or written back
    Quat rotation{math::kIdentity};
    unsigned version = 0;  // transform version matching that pose
    bool movePending = false, rotatePending = false;
    Vec3 moveTarget{0.f};
    Quat rotateTarget{math::kIdentity};
    bool moved = false;  // kinematic: moved by MovePosition/MoveRotation this step
    bool slept = false;  // asleep through the last step: nothing to write back
    btVector3 velocityBeforeStep{0, 0, 0};
    int index = -1;  // position in WorldImpl::bodies_
};

class WorldImpl;

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const WorldImpl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const WorldImpl& world_;
};

class WorldImpl {
public:
    explicit WorldImpl(Engine& engine);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // Component registration (OnEnable / OnDisable) and changes.
    void AddCollider(Collider& c);
    // notify: deliver the exits of the triggers it was inside (not when torn down from a destructor).
    void RemoveCollider(Collider& c, bool notify);
    void ColliderShapeChanged(Collider& c);
    void ColliderTriggerChanged(Collider& c);
    void ForgetCollider(Collider& c);  // destroyed: drops its ignored pairs
    void AddBody(Rigidbody& rb);
    // replaceColliders: the object's colliders become static geometry (not when torn down).
    void RemoveBody(Rigidbody& rb, bool replaceColliders = true);
    void BodyMassChanged(Rigidbody& rb);
    void BodyGravityChanged(Rigidbody& rb);
    void BodyKinematicChanged(Rigidbody& rb);
    void BodyConstraintsChanged(Rigidbody& rb);
    void BodySleepChanged(Rigidbody& rb);
    Vec3 BodyPosition(const BodyState& b) const;
    Quat BodyRotation(const BodyState& b) const;

    void Step(float dt);
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask);
    void SyncTransforms();

    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool LayersMeet(int layerA, int layerB) const { return (layerRows_[layerA] >> layerB) & 1u; }
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);

    std::array<std::string, 32>& layerNames() { return layerNames_; }
    long long stepCount() const { return stepCount_; }

    // For the pair filter.
    bool PairAllowed(const SimObject& a, const SimObject& b) const;

    btDiscreteDynamicsWorld& bulletWorld() { return world_; }
    // A static object's transform or layer may have changed: the next step looks at it.
    void QueueMovedStatic(SimObject& sim) {
        sim.moveQueued = true;
        movedStatics_.push_back(&sim);
    }

private:
    struct PairState {
        uint64_t key;
        ColliderState* a;  // lower id
        ColliderState* b;
        bool trigger;
        uint8_t announced;  // sides told of the enter: 1 = a, 2 = b
        uint8_t missed;     // solid: steps in a row without contact points
    };
    struct Touch {
        uint64_t key;
        ColliderState* a;
        ColliderState* b;
        bool trigger;
        bool penetrating;
        btScalar distance;
        btVector3 point;
        btVector3 normal;  // from b toward a
    };
    enum class EventKind : uint8_t { TriggerExit, TriggerEnter, CollisionEnter };
    struct PendingEvent {
        EventKind kind;
        uint8_t sides;  // exits: the sides that were told of the enter
        uint64_t key;
        Handle<Collider> a, b;
        uint32_t aId, bId;
        Vec3 point, normal, relativeVelocity;  // normal from b toward a; velocity of a minus b
    };

    // Sim objects.
    std::unique_ptr<SimObject> NewSim();
    void Recycle(std::unique_ptr<SimObject> sim);
    void Place(ColliderState& s);
    void Unplace(ColliderState& s);
    void MarkDirty(SimObject& sim);
    void TakeOut(SimObject& sim);
    void WakeTouching(const btCollisionObject& object);
    void Flush();
    void SettleStaticTree();
    void KeepRegistrationOrder(int first);
    // Rays walk staticRays_ instead of Bullet's fixed tree while that holds no bodies, and skip
    // Bullet's dynamic tree when no body is on a layer they look for.
    void StaticsChanged(const SimObject& sim) {
        if (sim.kind == SimKind::Static) staticRaysDirty_ = true;
    }
    void NoteBodiesForRays();
    void RebuildStaticRays();
    void Rebuild(SimObject& sim);
    void BuildShape(ColliderState& s, Vec3 scale);
    void SetupBodyDynamics(BodyState& b);
    void ApplyGravity(BodyState& b);
    void ApplySleep(BodyState& b);
    void ApplyFactors(BodyState& b);
    BodyState* BodyOf(const GameObject& object) const;
    void PoseOf(const BodyState& b, Vec3& position, Quat& rotation) const;

    // Per step.
    void PollStatics();
    void SyncBodies();
    void SyncBody(BodyState& b);
    void PlaceTriggersOf(BodyState& b);
    void WriteBack(BodyState& b);
    void CollectTouches();
    void DiffPairs();
    void DeliverEvents();
    void Deliver(const PendingEvent& e);
    PairState* FindPair(uint64_t key);
    bool Live(const Collider* c, uint32_t id) const;
    void SendTriggerEnter(GameObject& receiver, Collider& other);
    void SendTriggerExit(GameObject& receiver, Collider& other);
    void SendCollision(GameObject& receiver, const Collision& collision);

    Engine& engine_;
    CapsuleBoxCollision::CreateFunc capsuleBox_{false}, boxCapsule_{true};
    btDefaultCollisionConfiguration config_;
    RoomyDispatcher dispatcher_;
    IsolatedBroadphase broadphase_;
    RoomySolver solver_;
    IsolatedWorld world_;
    btEmptyShape emptyShape_;
    PairFilter filter_;
    Vec3 gravity_{0.f, -9.81f, 0.f};

    std::vector<ColliderState*> colliders_;  // registered
    std::vector<BodyState*> bodies_;         // registered, in registration order
    // Own objects of static colliders and static triggers. Each watches its object's transform, and
    // only those told of a change since the last step are polled: one that stays costs no step
    // anything (a course of 16,000 boxes would otherwise walk 16,000 transforms every step).
    struct StaticEntry {
        const GameObject* object;
        unsigned version;  // transform version when last placed
        int layer;         // layer field when last built
        SimObject* sim;
    };
    std::vector<StaticEntry> statics_;
    std::vector<SimObject*> movedStatics_;  // told of a change since the last poll, in that order
    std::vector<SimObject*> dirty_;         // waiting for a rebuild, in the order they changed
    std::vector<SimObject*> flushBatch_, flushStatics_;
    std::vector<const btDbvtNode*> rayStack_;  // the ray walk's, kept between rays
    StaticRayTree staticRays_;
    std::vector<SimObject*> rayStatics_;  // scratch for its rebuilds
    bool staticRaysDirty_ = true;
    bool bodiesInFixedTree_ = true;                      // until the first flush says otherwise
    uint32_t bodyLayers_ = ~0u;                          // layers with a solid body in the world
    std::vector<std::unique_ptr<SimObject>> spareSims_;  // taken out, ready for reuse
    std::vector<ColliderState*> removedMembers_;
    std::vector<void*> returnRoom_;  // Bullet blocks held until the next flush (see RemoveCollider)
    struct ColliderExit {
        Handle<Collider> a, b;
        uint8_t sides;
    };
    std::vector<ColliderExit> exitScratch_;
    bool sendingExits_ = false;
    uint32_t nextColliderId_ = 0;

    std::vector<std::pair<const Collider*, const Collider*>> ignored_;
    std::array<uint32_t, 32> layerRows_;
    std::array<std::string, 32> layerNames_;

    std::vector<PairState> pairs_, nextPairs_;  // sorted by key
    std::vector<Touch> touches_;
    std::vector<PendingEvent> events_;
    long long stepCount_ = 0;
};

}  // namespace engine::physics_detail
