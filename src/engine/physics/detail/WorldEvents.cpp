// Trigger and contact events: after each step the touching collider pairs are read from Bullet's
// manifolds and diffed against the previous step's; the differences are delivered as callbacks.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// A solid pair stays in contact through this many steps in a row without contact points: resting
// and sliding contacts lose their points now and then for a step, which must not raise a new enter.
constexpr uint8_t kContactHoldSteps = 3;

ColliderState* ColliderAt(const SimObject& sim, int childIndex) {
    if (sim.compound && childIndex >= 0 && childIndex < static_cast<int>(sim.colliders.size()))
        return sim.colliders[static_cast<size_t>(childIndex)];
    return sim.colliders.front();
}

uint64_t PairKey(const ColliderState& a, const ColliderState& b) {
    uint32_t lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
    return (uint64_t{lo} << 32) | hi;
}

// Both sides asleep or static: the step did not run their pair (Bullet's near phase skips it).
bool Resting(const btCollisionObject& a, const btCollisionObject& b) {
    return !a.isActive() && !b.isActive();
}

btVector3 VelocityBeforeStep(const ColliderState& c) {
    const SimObject* sim = c.sim;
    if (sim && sim->bodyState) return sim->bodyState->velocityBeforeStep;
    return btVector3(0, 0, 0);
}

}  // namespace

void WorldImpl::CollectTouches() {
    touches_.clear();
    int count = dispatcher_.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // Nothing asleep or static changes its contacts: DiffPairs keeps such pairs as they were.
        if (points == 0 || Resting(*m->getBody0(), *m->getBody1())) continue;
        auto* sa = static_cast<const SimObject*>(m->getBody0()->getUserPointer());
        auto* sb = static_cast<const SimObject*>(m->getBody1()->getUserPointer());
        if (sa->colliders.empty() || sb->colliders.empty()) continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderState* ca = ColliderAt(*sa, p.m_index0);
            ColliderState* cb = ColliderAt(*sb, p.m_index1);
            uint64_t key = PairKey(*ca, *cb);
            btScalar distance = p.getDistance();
            // Keep one touch per pair and manifold: the deepest point.
            if (k > 0 && touches_.back().key == key) {
                Touch& t = touches_.back();
                t.penetrating |= distance <= 0;
                if (distance < t.distance) {
                    t.distance = distance;
                    t.point = (p.m_positionWorldOnA + p.m_positionWorldOnB) * btScalar(0.5);
                    t.normal = ca->id < cb->id ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
                }
                continue;
            }
            bool aFirst = ca->id < cb->id;
            touches_.push_back(Touch{key, aFirst ? ca : cb, aFirst ? cb : ca, ca->trigger || cb->trigger,
                                     distance <= 0, distance,
                                     (p.m_positionWorldOnA + p.m_positionWorldOnB) * btScalar(0.5),
                                     aFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB});
        }
    }
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        if (x.key != y.key) return x.key < y.key;
        return x.distance < y.distance;
    });
    // One entry per pair: the deepest, penetrating if any was.
    size_t out = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (out > 0 && touches_[out - 1].key == touches_[i].key) {
            touches_[out - 1].penetrating |= touches_[i].penetrating;
            continue;
        }
        touches_[out++] = touches_[i];
    }
    touches_.resize(out);
}

void WorldImpl::DiffPairs() {
    nextPairs_.clear();
    events_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < touches_.size()) {
        bool pairFirst = j == touches_.size() || (i < pairs_.size() && pairs_[i].key < touches_[j].key);
        bool touchFirst = i == pairs_.size() || (j < touches_.size() && touches_[j].key < pairs_[i].key);
        if (pairFirst) {
            PairState p = pairs_[i++];
            if (Resting(p.a->sim->body, p.b->sim->body)) {
                nextPairs_.push_back(p);
            } else if (p.trigger) {
                // A trigger pair lasts while its manifold has any point; none left: the exit.
                if (p.announced)
                    events_.push_back(PendingEvent{
                        EventKind::TriggerExit, p.announced, p.key, Handle<Collider>(p.a->collider),
                        Handle<Collider>(p.b->collider), p.a->id, p.b->id, Vec3(0.f), Vec3(0.f), Vec3(0.f)});
            } else if (++p.missed <= kContactHoldSteps) {
                nextPairs_.push_back(p);
            }
        } else if (touchFirst) {
            const Touch& t = touches_[j++];
            // A trigger is entered only once the shapes really overlap.
            if (t.trigger && !t.penetrating) continue;
            nextPairs_.push_back(PairState{t.key, t.a, t.b, t.trigger, 0, 0});
            Vec3 relative =
                t.trigger ? Vec3(0.f) : ToVec3(VelocityBeforeStep(*t.a) - VelocityBeforeStep(*t.b));
            events_.push_back(PendingEvent{t.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, 0,
                                           t.key, Handle<Collider>(t.a->collider),
                                           Handle<Collider>(t.b->collider), t.a->id, t.b->id, ToVec3(t.point),
                                           ToVec3(t.normal), relative});
        } else {
            PairState p = pairs_[i++];
            ++j;
            p.missed = 0;
            nextPairs_.push_back(p);
        }
    }
    pairs_.swap(nextPairs_);
}

WorldImpl::PairState* WorldImpl::FindPair(uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const PairState& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

bool WorldImpl::Live(const Collider* c, uint32_t id) const {
    return c && c->state_ && c->state_->id == id;
}

void WorldImpl::DeliverEvents() {
    // Callbacks may disable, deactivate or destroy objects, or cast rays: events_ is only read
    // here, and every event checks that its colliders still take part before each side is told.
    for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
    events_.clear();
}

void WorldImpl::Deliver(const PendingEvent& e) {
    auto live = [&] { return Live(e.a.get(), e.aId) && Live(e.b.get(), e.bId); };
    switch (e.kind) {
        case EventKind::TriggerExit:
            // The pair is already gone, so a collider an earlier callback took out of the
            // simulation could give this exit no more: the sides that had the enter hear it while
            // both colliders exist.
            if ((e.sides & 1) && e.a && e.b) SendTriggerExit(e.a->gameObject(), *e.b);
            if ((e.sides & 2) && e.a && e.b) SendTriggerExit(e.b->gameObject(), *e.a);
            break;
        case EventKind::TriggerEnter: {
            // A side is marked as told before its callbacks run, so that a collider removed by
            // one of them gives the exit to exactly the sides that had the enter.
            for (uint8_t side : {uint8_t{1}, uint8_t{2}}) {
                if (!live()) return;
                PairState* p = FindPair(e.key);
                if (!p) return;
                p->announced |= side;
                if (side == 1)
                    SendTriggerEnter(e.a->gameObject(), *e.b);
                else
                    SendTriggerEnter(e.b->gameObject(), *e.a);
            }
            break;
        }
        case EventKind::CollisionEnter: {
            if (!live()) return;
            Collision toA{e.b.get(), &e.b->gameObject(), e.b->attachedRigidbody(),
                          e.point,   e.normal,           e.relativeVelocity};
            SendCollision(e.a->gameObject(), toA);
            if (!live()) return;
            Collision toB{e.a.get(), &e.a->gameObject(), e.a->attachedRigidbody(),
                          e.point,   -e.normal,          -e.relativeVelocity};
            SendCollision(e.b->gameObject(), toB);
            break;
        }
    }
}

// Every component of the receiving object is told, as long as the object stays active and alive;
// components added by a callback are told too. A behaviour's own enabled flag does not matter.
void WorldImpl::SendTriggerEnter(GameObject& receiver, Collider& other) {
    const auto& components = receiver.components();
    for (size_t k = 0; k < components.size(); ++k) {
        if (receiver.destroyed() || !receiver.activeInHierarchy()) return;
        Component* c = components[k].get();
        if (!c->destroyed()) c->OnTriggerEnter(other);
    }
}

void WorldImpl::SendTriggerExit(GameObject& receiver, Collider& other) {
    const auto& components = receiver.components();
    for (size_t k = 0; k < components.size(); ++k) {
        if (receiver.destroyed() || !receiver.activeInHierarchy()) return;
        Component* c = components[k].get();
        if (!c->destroyed()) c->OnTriggerExit(other);
    }
}

void WorldImpl::SendCollision(GameObject& receiver, const Collision& collision) {
    const auto& components = receiver.components();
    for (size_t k = 0; k < components.size(); ++k) {
        if (receiver.destroyed() || !receiver.activeInHierarchy()) return;
        Component* c = components[k].get();
        if (!c->destroyed()) c->OnCollisionEnter(collision);
    }
}

}  // namespace engine::physics_detail
