/*
 * Forwards free-function queries and settings to a physics world. Reads look for an existing world
 * and fall back to a default answer, while changes go through PhysicsWorld::Of, which creates the
 * world so that the setting has somewhere to live.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform& RaycastHit::transform() const {
    // Only valid for a real hit: unlike rigidbody(), it needs a non-null collider.
    return collider->transform();
}

namespace Physics {
namespace {
PhysicsWorld* CurrentWorld() {
    return Engine::HasCurrent() ? PhysicsWorld::Find(Engine::Current()) : nullptr;
}
}  // namespace

std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    PhysicsWorld* world = CurrentWorld();
    if (!world) return std::nullopt;
    return world->impl().Raycast(origin, direction, maxDistance, layerMask);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // The world comes from the collider's own engine, not from Engine::Current().
    PhysicsWorld::Of(a.engine()).IgnoreCollision(a, b, ignore);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Needs a current engine, as does SetGravity; the reading functions check for one first.
    PhysicsWorld::Of(Engine::Current()).IgnoreLayerCollision(layerA, layerB, ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = CurrentWorld();
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

Vec3 gravity() {
    PhysicsWorld* world = CurrentWorld();
    // Before a world exists, callers still get ordinary downward gravity.
    return world ? world->gravity() : Vec3(0.f, -9.81f, 0.f);
}

void SetGravity(Vec3 gravity) {
    PhysicsWorld::Of(Engine::Current()).SetGravity(gravity);
}

void SyncTransforms() {
    if (PhysicsWorld* world = CurrentWorld()) world->SyncTransforms();
}

}  // namespace Physics
}  // namespace engine
