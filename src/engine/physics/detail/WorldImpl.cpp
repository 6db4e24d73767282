#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/NearPhase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::physics_detail {
namespace {

// Proxy mask bit of objects that rays pass through (triggers, bodies without a solid collider).
// The pair filter replaces Bullet's group/mask test, so the proxy's group holds the layer bit and
// its mask only this flag.
constexpr int kRayTransparent = 1;
// Adding at least this many static colliders at once (and an eighth of all) rebuilds the broadphase.
constexpr size_t kBulkStatics = 64;
constexpr int kBottomUpLeaves = 32;

btTransform Pose(Vec3 position, Quat rotation, const btVector3& frameOffset) {
    btTransform t(ToBt(rotation), ToBt(position));
    t.setOrigin(t.getOrigin() + t.getBasis() * frameOffset);
    return t;
}

float SafeDimension(float v, const char* what, const GameObject& o) {
    if (std::isfinite(v) && v > 0.f) return v;
    Log::Warning("physics: collider on '{}' has {} {}; using 0.001", o.name, what, v);
    return 0.001f;
}

}  // namespace

SimObject::SimObject(btCollisionShape* initialShape)
    : body(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, initialShape)) {
    body.setUserPointer(this);
}

void SimObject::TransformChanged() {
    if (movesTo && !moveQueued) movesTo->QueueMovedStatic(*this);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    auto* a = static_cast<const SimObject*>(
        static_cast<btCollisionObject*>(proxy0->m_clientObject)->getUserPointer());
    auto* b = static_cast<const SimObject*>(
        static_cast<btCollisionObject*>(proxy1->m_clientObject)->getUserPointer());
    return world_.PairAllowed(*a, *b);
}

namespace {

// Bullet's pools of contact manifolds and pair algorithms, sized for the busiest moment a race
// makes room for (IsolatedWorld::kRoomContacts) rather than Bullet's 4,096 each: Bullet clears the
// pools' memory when the world is made, which was a tenth of a headless run's start-up.
btDefaultCollisionConstructionInfo PoolsForContacts() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = IsolatedWorld::kRoomContacts;
    info.m_defaultMaxCollisionAlgorithmPoolSize = IsolatedWorld::kRoomContacts;
    return info;
}

}  // namespace

WorldImpl::WorldImpl(Engine& engine)
    : engine_(engine),
      config_(PoolsForContacts()),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_),
      filter_(*this) {
    EnsureBulletMemory();
    world_.setGravity(ToBt(gravity_));
    // Bodies that leave the simulation (a runner taken off at the finish) leave their colliders as
    // static geometry: the objects for those come from here rather than the heap.
    constexpr size_t kSpareSims = 32;
    spareSims_.reserve(kSpareSims);
    for (size_t i = 0; i < kSpareSims; ++i) {
        spareSims_.push_back(std::make_unique<SimObject>(&emptyShape_));
        spareSims_.back()->colliders.reserve(1);
    }
    removedMembers_.reserve(16);
    rayStack_.reserve(256);
    exitScratch_.reserve(16);
    dirty_.reserve(64);
    flushBatch_.reserve(64);
    flushStatics_.reserve(64);
    touches_.reserve(IsolatedWorld::kRoomContacts);
    pairs_.reserve(IsolatedWorld::kRoomContacts);
    nextPairs_.reserve(IsolatedWorld::kRoomContacts);
    events_.reserve(IsolatedWorld::kRoomContacts);
    ignored_.reserve(64);
    // Static objects never move by themselves: their bounding boxes are updated when we move them.
    world_.setForceUpdateAllAabbs(false);
    dispatcher_.setNearCallback(&NearPhase);
    dispatcher_.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox_);
    dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule_);
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    layerRows_.fill(~0u);
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
}

WorldImpl::~WorldImpl() {
    for (void* block : returnRoom_) btAlignedFree(block);
    // Components outliving the world (not the engine's order, which destroys objects first) lose
    // their state quietly.
    for (BodyState* b : std::vector<BodyState*>(bodies_)) {
        TakeOut(b->sim);
        Rigidbody& rb = *b->rigidbody;
        rb.world_ = nullptr;
        for (ColliderState* c : b->sim.colliders) c->sim = nullptr;
        for (ColliderState* c : b->triggers) c->follows = nullptr;
        rb.state_.reset();
    }
    for (ColliderState* s : std::vector<ColliderState*>(colliders_)) {
        if (s->own) TakeOut(*s->own);
        Collider& c = *s->collider;
        c.world_ = nullptr;
        c.ignoreCount_ = 0;
        c.state_.reset();
    }
}

// --- Registration --------------------------------------------------------------------------

BodyState* WorldImpl::BodyOf(const GameObject& object) const {
    for (const auto& c : object.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->state_) return rb->state_.get();
    return nullptr;
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.state_) return;
    // Colliders leave and come back mid-race (a runner on the zipline, glass pieces): the state
    // they had is reused, and its shape too while the geometry is the same, so that nothing is
    // allocated.
    std::unique_ptr<ColliderState> state;
    if (c.kept_) {
        state = std::move(c.kept_);
        std::unique_ptr<btCollisionShape> shape = std::move(state->shape);
        ShapeGeometry geometry = state->geometry;
        *state = ColliderState{};
        state->shape = std::move(shape);
        state->geometry = geometry;
    } else {
        state = std::make_unique<ColliderState>();
    }
    state->collider = &c;
    state->id = ++nextColliderId_;
    state->trigger = c.isTrigger_;
    state->registryIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(state.get());
    c.state_ = std::move(state);
    Place(*c.state_);
}

void WorldImpl::RemoveCollider(Collider& c, bool notify) {
    ColliderState* s = c.state_.get();
    if (!s) return;

    // The exits' receivers may remove colliders in turn: only the outermost call uses the buffer.
    std::vector<ColliderExit> nested;
    std::vector<ColliderExit>& exits = sendingExits_ ? nested : exitScratch_;
    exits.clear();
    for (const PairState& p : pairs_)
        if ((p.a == s || p.b == s) && p.trigger && p.announced)
            exits.push_back({Handle<Collider>(p.a->collider), Handle<Collider>(p.b->collider), p.announced});
    std::erase_if(pairs_, [s](const PairState& p) { return p.a == s || p.b == s; });

    Unplace(*s);
    int index = s->registryIndex;
    colliders_[index] = colliders_.back();
    colliders_[index]->registryIndex = index;
    colliders_.pop_back();
    // A collider that leaves before it was ever in Bullet's world (a glass piece waiting for its
    // pane to break) gets its shape now, and Bullet's heap room for the broadphase proxy and the two
    // tree nodes its return will take: coming back mid-race then allocates nothing.
    if (notify && !s->shape) {
        BuildShape(*s, c.transform().lossyScale());
        returnRoom_.push_back(btAlignedAlloc(sizeof(btDbvtProxy), 16));
        returnRoom_.push_back(btAlignedAlloc(sizeof(btDbvtNode), 16));
        returnRoom_.push_back(btAlignedAlloc(sizeof(btDbvtNode), 16));
    }
    c.kept_ = std::move(c.state_);

    if (!notify) return;
    bool outermost = !sendingExits_;
    sendingExits_ = true;
    // Both colliders are still alive here: destruction frees components only after OnDestroy.
    for (const ColliderExit& e : exits) {
        if ((e.sides & 1) && e.a && e.b) SendTriggerExit(e.a->gameObject(), *e.b);
        if ((e.sides & 2) && e.a && e.b) SendTriggerExit(e.b->gameObject(), *e.a);
    }
    if (outermost) sendingExits_ = false;
}

void WorldImpl::ColliderShapeChanged(Collider& c) {
    ColliderState* s = c.state_.get();
    if (!s || !s->sim) return;
    s->shapeDirty = true;
    MarkDirty(*s->sim);
}

void WorldImpl::ColliderTriggerChanged(Collider& c) {
    if (!c.state_) return;
    RemoveCollider(c, true);
    if (c.isActiveAndEnabled()) AddCollider(c);
}

void WorldImpl::ForgetCollider(Collider& c) {
    if (!c.ignoreCount_) return;
    for (auto& [x, y] : ignored_) {
        if (x != &c && y != &c) continue;
        const Collider* other = x == &c ? y : x;
        --const_cast<Collider*>(other)->ignoreCount_;
    }
    std::erase_if(ignored_, [&c](const auto& p) { return p.first == &c || p.second == &c; });
    c.ignoreCount_ = 0;
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.state_) return;
    std::unique_ptr<BodyState> state;
    if (rb.kept_) {
        // A fresh body in the memory it had; its lists keep their capacity.
        state = std::move(rb.kept_);
        std::vector<ColliderState*> colliders = std::move(state->sim.colliders);
        std::vector<ColliderState*> triggers = std::move(state->triggers);
        std::destroy_at(state.get());
        std::construct_at(state.get(), rb, &emptyShape_);
        colliders.clear();
        triggers.clear();
        state->sim.colliders = std::move(colliders);
        state->triggers = std::move(triggers);
    } else {
        state = std::make_unique<BodyState>(rb, &emptyShape_);
    }
    BodyState& b = *state;
    b.sim.kind = SimKind::Body;
    b.sim.object = &rb.gameObject();
    b.sim.bodyState = &b;
    Transform& t = rb.transform();
    b.position = t.position();
    b.rotation = t.rotation();
    b.version = t.version();
    b.index = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    rb.state_ = std::move(state);
    b.sim.body.forceActivationState(DISABLE_DEACTIVATION);
    SetupBodyDynamics(b);
    if (!rb.isKinematic_) {
        b.sim.body.setLinearVelocity(ToBt(rb.pendingVelocity_) * b.sim.body.getLinearFactor());
        b.sim.body.setAngularVelocity(ToBt(rb.pendingAngularVelocity_) * b.sim.body.getAngularFactor());
    }
    rb.pendingVelocity_ = rb.pendingAngularVelocity_ = Vec3(0.f);

    // The object's colliders join the body.
    const auto& components = rb.gameObject().components();
    for (size_t i = 0; i < components.size(); ++i)
        if (auto* c = dynamic_cast<Collider*>(components[i].get()); c && c->state_) {
            Unplace(*c->state_);
            Place(*c->state_);
        }
    MarkDirty(b.sim);
}

void WorldImpl::RemoveBody(Rigidbody& rb, bool replaceColliders) {
    BodyState* b = rb.state_.get();
    if (!b) return;
    TakeOut(b->sim);
    std::vector<ColliderState*>& members = removedMembers_;
    members.assign(b->sim.colliders.begin(), b->sim.colliders.end());
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderState* c : b->sim.colliders) c->sim = nullptr;
    for (ColliderState* c : b->triggers) {
        TakeOut(*c->own);
        Recycle(std::move(c->own));
        c->sim = nullptr;
        c->follows = nullptr;
    }
    int index = b->index;
    bodies_[index] = bodies_.back();
    bodies_[index]->index = index;
    bodies_.pop_back();
    rb.kept_ = std::move(rb.state_);
    // Its colliders stay as static geometry while the object lives on without a body.
    if (replaceColliders)
        for (ColliderState* c : members) Place(*c);
}

std::unique_ptr<SimObject> WorldImpl::NewSim() {
    if (spareSims_.empty()) {
        // Fresh objects come in runs taken back to back and handed out in address order, so that
        // a course's statics lie side by side in the order Bullet walks them every step.
        while (spareSims_.size() < spareSims_.capacity())
            spareSims_.push_back(std::make_unique<SimObject>(&emptyShape_));
        std::reverse(spareSims_.begin(), spareSims_.end());
    }
    std::unique_ptr<SimObject> sim = std::move(spareSims_.back());
    spareSims_.pop_back();
    // A fresh object in the same memory; the collider list keeps its capacity.
    std::vector<ColliderState*> colliders = std::move(sim->colliders);
    colliders.clear();
    std::destroy_at(sim.get());
    std::construct_at(sim.get(), &emptyShape_);
    sim->colliders = std::move(colliders);
    return sim;
}

void WorldImpl::Recycle(std::unique_ptr<SimObject> sim) {
    sim->compound.reset();
    if (spareSims_.size() < spareSims_.capacity()) spareSims_.push_back(std::move(sim));
}

void WorldImpl::Place(ColliderState& s) {
    GameObject& object = s.collider->gameObject();
    BodyState* body = BodyOf(object);
    if (body && !s.trigger) {
        s.sim = &body->sim;
        body->sim.colliders.push_back(&s);
        MarkDirty(body->sim);
        return;
    }
    s.own = NewSim();
    SimObject& own = *s.own;
    own.object = &object;
    own.colliders.push_back(&s);
    s.sim = &own;
    if (body) {
        own.kind = SimKind::AttachedTrigger;
        s.follows = body;
        body->triggers.push_back(&s);
    } else {
        own.kind = s.trigger ? SimKind::StaticTrigger : SimKind::Static;
        own.staticIndex = static_cast<int>(statics_.size());
        statics_.push_back(StaticEntry{&object, 0, 0, &own});
        own.movesTo = this;
        object.transform().AddWatcher(own);
    }
    MarkDirty(own);
}

void WorldImpl::Unplace(ColliderState& s) {
    if (!s.sim) return;
    if (!s.own) {
        SimObject& body = *s.sim;
        std::erase(body.colliders, &s);
        MarkDirty(body);
    } else {
        TakeOut(*s.own);
        if (s.follows) std::erase(s.follows->triggers, &s);
        s.follows = nullptr;
        Recycle(std::move(s.own));
    }
    s.sim = nullptr;
}

void WorldImpl::TakeOut(SimObject& sim) {
    StaticsChanged(sim);
    if (sim.inWorld) {
        WakeTouching(sim.body);
        world_.removeRigidBody(&sim.body);
        sim.inWorld = false;
    }
    if (sim.dirty) {
        std::erase(dirty_, &sim);
        sim.dirty = false;
    }
    if (sim.staticIndex >= 0) {
        int index = sim.staticIndex;
        statics_[index] = statics_.back();
        statics_[index].sim->staticIndex = index;
        statics_.pop_back();
        sim.staticIndex = -1;
        if (Transform* watched = sim.watched()) watched->RemoveWatcher(sim);
        sim.movesTo = nullptr;
        if (sim.moveQueued) std::erase(movedStatics_, &sim);
        sim.moveQueued = false;
    }
}

// Bodies asleep on something that leaves the world must fall.
void WorldImpl::WakeTouching(const btCollisionObject& object) {
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        if (m->getBody0() == &object)
            world_.Wake(*m->getBody1());
        else if (m->getBody1() == &object)
            world_.Wake(*m->getBody0());
    }
}

void WorldImpl::MarkDirty(SimObject& sim) {
    StaticsChanged(sim);
    if (sim.inWorld) {
        world_.removeRigidBody(&sim.body);
        sim.inWorld = false;
    }
    if (!sim.dirty) {
        sim.dirty = true;
        dirty_.push_back(&sim);
    }
}

// --- Building Bullet objects ---------------------------------------------------------------

namespace {

// The order in which a bulk of static objects enters the broadphase. Bullet's tree inserts one
// leaf at a time next to its nearest neighbour: objects built along a course, in course order,
// make a chain as deep as the course is long, and every further insertion walks it. Taking them in
// bit-reversed order spreads consecutive insertions over the whole course.
std::vector<SimObject*> SpreadOrder(const std::vector<SimObject*>& objects) {
    std::vector<SimObject*> out;
    out.reserve(objects.size());
    size_t bits = 0;
    while ((size_t{1} << bits) < objects.size()) ++bits;
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t j = 0;
        for (size_t b = 0; b < bits; ++b)
            if (i & (size_t{1} << b)) j |= size_t{1} << (bits - 1 - b);
        if (j < objects.size()) out.push_back(objects[j]);
    }
    return out;
}

}  // namespace

void WorldImpl::Flush() {
    size_t staticsBuilt = 0;
    // A rebuild never marks another object, but stay safe if that changes.
    while (!dirty_.empty()) {
        // Two buffers taking turns, so that marking objects dirty allocates nothing once warm.
        std::vector<SimObject*>& batch = flushBatch_;
        batch.clear();
        batch.swap(dirty_);
        std::vector<SimObject*>& statics = flushStatics_;
        statics.clear();
        for (SimObject* sim : batch) {
            sim->dirty = false;
            if (sim->staticIndex >= 0) {
                statics.push_back(sim);
                continue;
            }
            Rebuild(*sim);
        }
        if (statics.size() >= kBulkStatics) {
            statics = SpreadOrder(statics);
            int first = world_.getNumCollisionObjects();
            for (SimObject* sim : statics) Rebuild(*sim);
            KeepRegistrationOrder(first);
        } else {
            for (SimObject* sim : statics) Rebuild(*sim);
        }
        staticsBuilt += statics.size();
    }
    if (staticsBuilt >= kBulkStatics && staticsBuilt * 8 >= statics_.size()) SettleStaticTree();
    NoteBodiesForRays();
    // Freed together and after this flush's rebuilds, so that Bullet's heap keeps them all for the
    // colliders that made the room.
    for (void* block : returnRoom_) btAlignedFree(block);
    returnRoom_.clear();
}

// A bulk of statics enters the broadphase spread out (see SpreadOrder), and Bullet's world keeps
// its objects in the order they entered: every step Bullet walks that list several times (activation
// states, kinematic states, bounding boxes), and in spread order each walk jumps around memory, a
// cache miss per object (16,000 boxes cost a step three times what raw Bullet pays). Back in the
// order they were registered, which is the order their memory was taken in, the walks stream.
// Only statics change places: the order of bodies, which the islands follow, stays.
void WorldImpl::KeepRegistrationOrder(int first) {
    btCollisionObjectArray& objects = world_.getCollisionObjectArray();
    if (first >= objects.size()) return;
    auto registered = [](const btCollisionObject* a, const btCollisionObject* b) {
        const auto* sa = static_cast<const SimObject*>(a->getUserPointer());
        const auto* sb = static_cast<const SimObject*>(b->getUserPointer());
        return sa->colliders[0]->id < sb->colliders[0]->id;
    };
    std::sort(&objects[first], &objects[0] + objects.size(), registered);
    for (int i = first; i < objects.size(); ++i) objects[i]->setWorldArrayIndex(i);
    world_.ObjectsReordered();
}

void WorldImpl::SettleStaticTree() {
    // New proxies sit in the broadphase's dynamic tree. Two broadphase passes move the ones that
    // do not move into the fixed tree; then both trees are rebuilt top-down, which rays walk
    // faster than trees grown one insertion at a time. (Bullet's default finishes subtrees of up
    // to 128 leaves bottom-up in cubic time: about 2 µs per leaf; 32 costs a tenth of that.)
    broadphase_.calculateOverlappingPairs(&dispatcher_);
    broadphase_.calculateOverlappingPairs(&dispatcher_);
    for (btDbvt& tree : broadphase_.m_sets) tree.optimizeTopDown(kBottomUpLeaves);
}

// Bullet moves a proxy into its fixed tree after two steps without a bounding-box update, and back
// on the next update: only during a step (and SettleStaticTree) can a body arrive there. Bodies
// come and go only in a flush.
void WorldImpl::NoteBodiesForRays() {
    bodiesInFixedTree_ = false;
    bodyLayers_ = 0;
    for (const BodyState* b : bodies_) {
        if (!b->sim.inWorld || !b->sim.collides) continue;
        bodyLayers_ |= 1u << b->sim.layer;
        const auto* proxy = static_cast<const btDbvtProxy*>(b->sim.body.getBroadphaseHandle());
        if (proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT) bodiesInFixedTree_ = true;
    }
}

void WorldImpl::RebuildStaticRays() {
    rayStatics_.clear();
    for (const StaticEntry& entry : statics_)
        if (entry.sim->kind == SimKind::Static && entry.sim->inWorld && entry.sim->collides)
            rayStatics_.push_back(entry.sim);
    staticRays_.Build(rayStatics_);
    staticRaysDirty_ = false;
}

void WorldImpl::BuildShape(ColliderState& s, Vec3 scale) {
    const GameObject& o = s.collider->gameObject();
    ColliderShape d = s.collider->shape();
    Vec3 a = glm::abs(scale);
    s.scaledCenter = ToBt(d.center * scale);
    ShapeGeometry built = s.geometry;
    s.geometry = ShapeGeometry{};
    s.geometry.kind = d.kind;
    switch (d.kind) {
        case ColliderShapeKind::Box: {
            Vec3 half(SafeDimension(d.size.x * a.x, "size.x", o), SafeDimension(d.size.y * a.y, "size.y", o),
                      SafeDimension(d.size.z * a.z, "size.z", o));
            half *= 0.5f;
            s.geometry.halfExtents = ToBt(half);
            if (s.shape && s.geometry == built) break;
            s.shape = std::make_unique<btBoxShape>(s.geometry.halfExtents);
            break;
        }
        case ColliderShapeKind::Capsule: {
            float across = d.upright ? std::max(a.x, a.z) : std::max(a.x, a.y);
            float along = d.upright ? a.y : a.z;
            float r = SafeDimension(d.radius * across, "radius", o);
            float h = std::isfinite(d.height) ? d.height * along : 0.f;
            float segment = std::max(h - 2.f * r, 0.f);
            s.geometry.radius = r;
            s.geometry.halfSegment = segment * 0.5f;
            s.geometry.axis = d.upright ? 1 : 2;
            if (s.shape && s.geometry == built) break;
            if (d.upright)
                s.shape = std::make_unique<btCapsuleShape>(r, segment);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, segment);
            break;
        }
        case ColliderShapeKind::Sphere: {
            float r = SafeDimension(d.radius * std::max({a.x, a.y, a.z}), "radius", o);
            s.geometry.radius = r;
            if (s.shape && s.geometry == built) break;
            s.shape = std::make_unique<btSphereShape>(r);
            break;
        }
    }
    s.builtScale = scale;
    s.shapeDirty = false;
}

void WorldImpl::PoseOf(const BodyState& b, Vec3& position, Quat& rotation) const {
    const Transform& t = b.sim.object->transform();
    if (t.version() != b.version) {
        position = t.position();
        rotation = t.rotation();
    } else {
        position = b.position;
        rotation = b.rotation;
    }
}

void WorldImpl::Rebuild(SimObject& sim) {
    GameObject& object = *sim.object;
    Transform& t = object.transform();
    Vec3 scale = t.lossyScale();
    for (ColliderState* c : sim.colliders)
        if (c->shapeDirty || c->builtScale != scale) BuildShape(*c, scale);

    Vec3 position;
    Quat rotation;
    BodyState* owner = sim.kind == SimKind::Body              ? sim.bodyState
                       : sim.kind == SimKind::AttachedTrigger ? sim.colliders[0]->follows
                                                              : nullptr;
    if (owner) {
        PoseOf(*owner, position, rotation);
        if (sim.kind == SimKind::Body) {
            owner->position = position;
            owner->rotation = rotation;
            owner->version = t.version();
        }
    } else {
        position = t.position();
        rotation = t.rotation();
    }
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Log::Warning("physics: '{}' has a non-finite pose; its collider is placed at the origin",
                     object.name);
        position = Vec3(0.f);
        rotation = math::kIdentity;
    }

    btCollisionShape* shape = &emptyShape_;
    sim.compound.reset();
    sim.frameOffset.setValue(0, 0, 0);
    if (sim.colliders.size() == 1) {
        ColliderState& c = *sim.colliders[0];
        shape = c.shape.get();
        sim.frameOffset = c.scaledCenter;
        c.offsetInSim.setValue(0, 0, 0);
    } else if (sim.colliders.size() > 1) {
        sim.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(sim.colliders.size()));
        for (ColliderState* c : sim.colliders) {
            sim.compound->addChildShape(btTransform(btQuaternion::getIdentity(), c->scaledCenter),
                                        c->shape.get());
            c->offsetInSim = c->scaledCenter;
        }
        shape = sim.compound.get();
    }
    sim.body.setCollisionShape(shape);

    sim.rawLayer = object.layer;
    sim.layer = object.layer;
    if (sim.layer < 0 || sim.layer > 31) {
        Log::Warning("physics: object '{}' has layer {}, outside 0..31; using 0", object.name, object.layer);
        sim.layer = 0;
    }

    btTransform pose = Pose(position, rotation, sim.frameOffset);
    switch (sim.kind) {
        case SimKind::Static:
        case SimKind::StaticTrigger: {
            sim.body.setMassProps(0, btVector3(0, 0, 0));
            int flags = sim.body.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
            if (sim.kind == SimKind::StaticTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            sim.body.setCollisionFlags(flags);
            sim.body.setWorldTransform(pose);
            sim.body.setInterpolationWorldTransform(pose);
            break;
        }
        case SimKind::AttachedTrigger: {
            sim.body.setMassProps(0, btVector3(0, 0, 0));
            sim.body.setCollisionFlags((sim.body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                       btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
            sim.body.forceActivationState(DISABLE_DEACTIVATION);
            sim.body.setWorldTransform(pose);
            sim.body.setInterpolationWorldTransform(pose);
            break;
        }
        case SimKind::Body: {
            SetupBodyDynamics(*sim.bodyState);
            if (sim.bodyState->rigidbody->isKinematic_) {
                sim.body.setWorldTransform(pose);
                sim.body.setInterpolationWorldTransform(pose);
            } else {
                sim.body.setCenterOfMassTransform(pose);
            }
            break;
        }
    }
    sim.version = t.version();
    if (sim.staticIndex >= 0) {
        StaticEntry& entry = statics_[static_cast<size_t>(sim.staticIndex)];
        entry.version = sim.version;
        entry.layer = sim.rawLayer;
    }

    bool kinematicBody = sim.kind == SimKind::Body && sim.bodyState->rigidbody->isKinematic_;
    sim.moving = sim.kind == SimKind::Body || sim.kind == SimKind::AttachedTrigger;
    sim.dynamic = sim.kind == SimKind::Body && !kinematicBody;
    sim.trigger = sim.kind == SimKind::StaticTrigger || sim.kind == SimKind::AttachedTrigger;
    sim.collides = !sim.colliders.empty();

    int group = static_cast<int>(1u << sim.layer);
    int mask = (sim.trigger || !sim.collides) ? kRayTransparent : 0;
    world_.addRigidBody(&sim.body, group, mask);
    sim.inWorld = true;
}

void WorldImpl::SetupBodyDynamics(BodyState& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = b.sim.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rb.isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
    } else {
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = body.getCollisionShape();
        if (shape && shape != &emptyShape_) shape->calculateLocalInertia(rb.mass_, inertia);
        body.setMassProps(rb.mass_, inertia);
        flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
    }
    ApplySleep(b);
    ApplyFactors(b);
    ApplyGravity(b);
}

void WorldImpl::ApplySleep(BodyState& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = b.sim.body;
    if (rb.sleepThreshold_ <= 0.f) {
        body.forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    // Half the squared speed under the threshold: Bullet compares the speeds themselves.
    btScalar speed = std::sqrt(2.f * rb.sleepThreshold_);
    body.setSleepingThresholds(speed, speed);
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
}

void WorldImpl::BodySleepChanged(Rigidbody& rb) {
    if (BodyState* b = rb.state_.get()) ApplySleep(*b);
}

void WorldImpl::ApplyGravity(BodyState& b) {
    btRigidBody& body = b.sim.body;
    if (b.rigidbody->useGravity_ && !b.rigidbody->isKinematic_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        // The flag keeps the world from giving gravity back when the body is re-added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void WorldImpl::ApplyFactors(BodyState& b) {
    RigidbodyConstraints c = b.rigidbody->constraints_;
    auto free = [c](RigidbodyConstraints flag) { return HasAll(c, flag) ? btScalar(0) : btScalar(1); };
    btVector3 linear(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                     free(RigidbodyConstraints::FreezePositionZ));
    btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                      free(RigidbodyConstraints::FreezeRotationY),
                      free(RigidbodyConstraints::FreezeRotationZ));
    btRigidBody& body = b.sim.body;
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // A body that cannot turn has no gyroscopic impulse to compute: it would come out zero.
    int flags = body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (!angular.fuzzyZero()) flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(flags);
    // Factors filter forces, impulses and the solver, not a velocity the body already has.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

void WorldImpl::BodyMassChanged(Rigidbody& rb) {
    if (BodyState* b = rb.state_.get()) {
        b->sim.body.activate(true);
        if (!rb.isKinematic_) SetupBodyDynamics(*b);
    }
}

void WorldImpl::BodyGravityChanged(Rigidbody& rb) {
    if (BodyState* b = rb.state_.get()) {
        ApplyGravity(*b);
        b->sim.body.activate(true);
    }
}

void WorldImpl::BodyKinematicChanged(Rigidbody& rb) {
    BodyState* b = rb.state_.get();
    if (!b) return;
    btRigidBody& body = b->sim.body;
    // A kinematic body's derived velocity would otherwise survive the switch.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    b->movePending = b->rotatePending = false;
    MarkDirty(b->sim);
}

void WorldImpl::BodyConstraintsChanged(Rigidbody& rb) {
    if (BodyState* b = rb.state_.get()) {
        ApplyFactors(*b);
        b->sim.body.activate(true);
    }
}

Vec3 WorldImpl::BodyPosition(const BodyState& b) const {
    Vec3 p;
    Quat q;
    PoseOf(b, p, q);
    return p;
}

Quat WorldImpl::BodyRotation(const BodyState& b) const {
    Vec3 p;
    Quat q;
    PoseOf(b, p, q);
    return q;
}

// --- The step ------------------------------------------------------------------------------

void WorldImpl::PollStatics() {
    for (SimObject* moved : movedStatics_) {
        moved->moveQueued = false;
        StaticEntry& entry = statics_[static_cast<size_t>(moved->staticIndex)];
        const GameObject& o = *entry.object;
        unsigned version = o.transform().version();
        if (version == entry.version && o.layer == entry.layer) continue;
        SimObject& s = *entry.sim;
        if (s.dirty) continue;
        if (o.layer != entry.layer || o.transform().lossyScale() != s.colliders[0]->builtScale) {
            MarkDirty(s);
            continue;
        }
        s.version = entry.version = version;
        Vec3 position = o.transform().position();
        Quat rotation = o.transform().rotation();
        if (!IsFinite(position) || !IsFinite(rotation)) {
            Log::Warning("physics: '{}' was moved to a non-finite pose; its collider stays where it was",
                         o.name);
            continue;
        }
        btTransform pose = Pose(position, rotation, s.frameOffset);
        s.body.setWorldTransform(pose);
        s.body.setInterpolationWorldTransform(pose);
        world_.updateSingleAabb(&s.body);
        StaticsChanged(s);
    }
    movedStatics_.clear();
}

void WorldImpl::SyncBodies() {
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
}

void WorldImpl::SyncBody(BodyState& b) {
    GameObject& o = *b.sim.object;
    Transform& t = o.transform();
    btRigidBody& body = b.sim.body;
    bool kinematic = b.rigidbody->isKinematic_;
    if (o.layer != b.sim.rawLayer) {
        MarkDirty(b.sim);
        for (ColliderState* c : b.triggers) MarkDirty(*c->own);
    }
    unsigned version = t.version();
    if (version != b.version && (!IsFinite(t.position()) || !IsFinite(t.rotation()))) {
        Log::Warning("physics: '{}' was moved to a non-finite pose; the body stays where it was", o.name);
        t.SetPositionAndRotation(b.position, b.rotation);
        version = b.version = t.version();
    }
    if (version != b.version) {
        Vec3 scale = t.lossyScale();
        for (ColliderState* c : b.sim.colliders)
            if (c->builtScale != scale) MarkDirty(b.sim);
        for (ColliderState* c : b.triggers)
            if (c->builtScale != scale) MarkDirty(*c->own);
        b.position = t.position();
        b.rotation = t.rotation();
        b.version = version;
        body.activate(true);
        if (!b.sim.dirty) {
            btTransform pose = Pose(b.position, b.rotation, b.sim.frameOffset);
            if (kinematic) {
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
            } else {
                body.setCenterOfMassTransform(pose);
            }
        }
    }
    if (b.movePending || b.rotatePending) {
        if (b.movePending) b.position = b.moveTarget;
        if (b.rotatePending) b.rotation = b.rotateTarget;
        b.movePending = b.rotatePending = false;
        b.moved = true;
        body.activate(true);
        if (!b.sim.dirty) {
            btTransform pose = Pose(b.position, b.rotation, b.sim.frameOffset);
            if (kinematic)
                body.setWorldTransform(pose);  // the step derives the velocity that pushes others
            else
                body.setCenterOfMassTransform(pose);
        }
    }
    PlaceTriggersOf(b);
}

void WorldImpl::PlaceTriggersOf(BodyState& b) {
    for (ColliderState* c : b.triggers) {
        SimObject& s = *c->own;
        if (s.dirty) continue;
        btTransform pose = Pose(b.position, b.rotation, s.frameOffset);
        s.body.setWorldTransform(pose);
        s.body.setInterpolationWorldTransform(pose);
    }
}

void WorldImpl::WriteBack(BodyState& b) {
    Rigidbody& rb = *b.rigidbody;
    Transform& t = b.sim.object->transform();
    btRigidBody& body = b.sim.body;
    if (rb.isKinematic_) {
        if (b.moved) t.SetPositionAndRotation(b.position, b.rotation);
        b.moved = false;
        b.version = t.version();
        return;
    }
    // A body asleep before and after the step has not moved: its pose and bounds are as they were.
    bool asleep = body.getActivationState() == ISLAND_SLEEPING;
    if (asleep && b.slept && !b.moved) return;
    b.slept = asleep;
    // A body placed by MovePosition that then kept still has its pose in b already, not yet in t.
    bool placed = b.moved;
    b.moved = false;
    btTransform pose = body.getWorldTransform();
    RigidbodyConstraints c = rb.constraints_;
    bool rotationFrozen = HasAll(c, RigidbodyConstraints::FreezeRotation);
    Quat rotation = rotationFrozen ? b.rotation : ToQuat(pose.getRotation());
    if (rotationFrozen) pose.setBasis(btMatrix3x3(ToBt(b.rotation)));

    // Frozen axes keep their value exactly, whatever the solver's rounding did.
    static constexpr RigidbodyConstraints kFreeze[3] = {RigidbodyConstraints::FreezePositionX,
                                                        RigidbodyConstraints::FreezePositionY,
                                                        RigidbodyConstraints::FreezePositionZ};
    bool corrected = rotationFrozen;
    btVector3 velocity = body.getLinearVelocity();
    btVector3 frozenOrigin = ToBt(b.position) + pose.getBasis() * b.sim.frameOffset;
    for (int i = 0; i < 3; ++i) {
        if (!HasAll(c, kFreeze[i])) continue;
        pose.getOrigin()[i] = frozenOrigin[i];
        velocity[i] = 0;
        corrected = true;
    }
    if (corrected) {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.setLinearVelocity(velocity);
        if (rotationFrozen) body.setAngularVelocity(btVector3(0, 0, 0));
    }
    Vec3 position = ToVec3(pose.getOrigin() - pose.getBasis() * b.sim.frameOffset);
    for (int i = 0; i < 3; ++i)
        if (HasAll(c, kFreeze[i])) position[i] = b.position[i];

    if (placed || position != b.position || rotation != b.rotation) {
        t.SetPositionAndRotation(position, rotation);
        b.position = position;
        b.rotation = rotation;
    }
    b.version = t.version();
    // Rays cast before the next step must find the body where it now is.
    world_.updateSingleAabb(&body);
}

void WorldImpl::Step(float dt) {
    ++stepCount_;
    PollStatics();
    SyncBodies();
    Flush();
    for (BodyState* b : bodies_) b->velocityBeforeStep = b->sim.body.getLinearVelocity();
    // One internal step of exactly dt: no substeps, no interpolation.
    world_.stepSimulation(dt, 0);
    for (BodyState* b : bodies_) WriteBack(*b);
    NoteBodiesForRays();
    CollectTouches();
    DiffPairs();
    DeliverEvents();
}

void WorldImpl::SyncTransforms() {
    PollStatics();
    SyncBodies();
    Flush();
    for (BodyState* b : bodies_) world_.updateSingleAabb(&b->sim.body);
}

void WorldImpl::SetGravity(Vec3 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Warning("physics: gravity ({}, {}, {}) is not finite; unchanged", g.x, g.y, g.z);
        return;
    }
    gravity_ = g;
    world_.setGravity(ToBt(g));
    for (BodyState* b : bodies_) {
        ApplyGravity(*b);
        b->sim.body.activate(true);
    }
}

// --- Filtering -----------------------------------------------------------------------------

bool WorldImpl::PairAllowed(const SimObject& a, const SimObject& b) const {
    if (a.object == b.object) return false;
    if (!a.collides || !b.collides) return false;
    if (!a.moving && !b.moving) return false;
    // Solid against solid needs a dynamic side to respond; triggers report any moving overlap.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    if (!LayersMeet(a.layer, b.layer)) return false;
    if (!ignored_.empty())
        for (const ColliderState* ca : a.colliders) {
            if (!ca->collider->ignoreCount_) continue;
            for (const ColliderState* cb : b.colliders)
                if (cb->collider->ignoreCount_ && IsIgnored(*ca->collider, *cb->collider)) return false;
        }
    // A collider on a child of a body moves with it as static geometry: it must not hold the
    // body (nor tell the body it entered itself).
    if ((a.moving && b.object->transform().IsChildOf(a.object->transform())) ||
        (b.moving && a.object->transform().IsChildOf(b.object->transform())))
        return false;
    return true;
}

bool WorldImpl::IsIgnored(const Collider& a, const Collider& b) const {
    if (!a.ignoreCount_ || !b.ignoreCount_) return false;
    for (const auto& [x, y] : ignored_)
        if ((x == &a && y == &b) || (x == &b && y == &a)) return true;
    return false;
}

void WorldImpl::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    if (ignore == IsIgnored(a, b)) return;
    if (ignore) {
        ignored_.emplace_back(&a, &b);
        ++a.ignoreCount_;
        ++b.ignoreCount_;
        // Drop the pair Bullet already has, or its manifold would still be solved.
        SimObject* sa = a.state_ ? a.state_->sim : nullptr;
        SimObject* sb = b.state_ ? b.state_->sim : nullptr;
        if (sa && sb && sa->inWorld && sb->inWorld)
            broadphase_.getOverlappingPairCache()->removeOverlappingPair(
                sa->body.getBroadphaseHandle(), sb->body.getBroadphaseHandle(), &dispatcher_);
    } else {
        std::erase_if(ignored_, [&](const auto& p) {
            return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
        });
        --a.ignoreCount_;
        --b.ignoreCount_;
        // Re-adding one side lets the broadphase find the pair again.
        if (a.state_ && a.state_->sim) MarkDirty(*a.state_->sim);
    }
}

void WorldImpl::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("physics: IgnoreLayerCollision({}, {}): layers are 0..31", layerA, layerB);
        return;
    }
    if (LayersMeet(layerA, layerB) == !ignore) return;
    if (ignore) {
        layerRows_[layerA] &= ~(1u << layerB);
        layerRows_[layerB] &= ~(1u << layerA);
        struct Remover : btOverlapCallback {
            const WorldImpl* world;
            bool processOverlap(btBroadphasePair& pair) override {
                auto* a = static_cast<const SimObject*>(
                    static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserPointer());
                auto* b = static_cast<const SimObject*>(
                    static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserPointer());
                return !world->PairAllowed(*a, *b);
            }
        } remover;
        remover.world = this;
        broadphase_.getOverlappingPairCache()->processAllOverlappingPairs(&remover, &dispatcher_);
    } else {
        layerRows_[layerA] |= 1u << layerB;
        layerRows_[layerB] |= 1u << layerA;
        for (ColliderState* c : colliders_)
            if (c->sim && (c->sim->layer == layerA || c->sim->layer == layerB)) MarkDirty(*c->sim);
    }
}

}  // namespace engine::physics_detail
