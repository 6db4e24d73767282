/*
 * Puts an engine system in front of WorldImpl, which does the simulation work. Most calls pass
 * straight through; creating the world on demand and checking layer numbers and names happen here.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<physics_detail::WorldImpl>(engine)) {}

// Defined here because unique_ptr needs the complete WorldImpl to delete it, and the header only
// declares that class.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) return *world;
    auto world = std::make_unique<PhysicsWorld>(engine);
    // Taken before the move, which empties the pointer but leaves the object at the same address.
    PhysicsWorld& ref = *world;
    engine.AddSystem(std::move(world));
    return ref;
}

// Never creates a world, so a mere query does not add a system to the engine.
PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    return engine.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                int layerMask) {
    return impl_->Raycast(origin, direction, maxDistance, layerMask);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    impl_->IgnoreCollision(a, b, ignore);
}
bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    return impl_->IsIgnored(a, b);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    impl_->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // An out-of-range layer is reported as not ignored, and the check keeps it away from
    // LayersMeet.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !impl_->LayersMeet(layerA, layerB);
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}
void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->SetGravity(gravity);
}
void PhysicsWorld::SyncTransforms() {
    impl_->SyncTransforms();
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    const auto& names = impl_->layerNames();
    // Unnamed layers are skipped, so an empty name finds nothing and returns -1. If two layers
    // share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string PhysicsWorld::LayerToName(int layer) const {
    if (layer < 0 || layer > 31) return {};
    return impl_->layerNames()[static_cast<size_t>(layer)];
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("physics: layer {} for name '{}' is outside 0..31", layer, name);
        return;
    }
    // Replaces any earlier name, including a built-in one; an empty string makes the layer unnamed
    // again.
    impl_->layerNames()[static_cast<size_t>(layer)] = std::move(name);
}

long long PhysicsWorld::stepCount() const {
    return impl_->stepCount();
}

}  // namespace engine
