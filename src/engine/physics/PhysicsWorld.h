#pragma once
// The engine's physics system: one Bullet world per engine, created the first time a collider or
// body appears (Of). Each fixed step, after every component's FixedUpdate, it takes the transform
// changes game code made, runs exactly one simulation step of the fixed time step, writes the
// bodies' poses back to their transforms and then delivers trigger and contact callbacks.
// Main thread only. No Bullet type appears in this header.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, added to its systems on first use.
    static PhysicsWorld& Of(Engine& engine);
    // The engine's world if it has one.
    static PhysicsWorld* Find(const Engine& engine);

    void FixedStep(float dt) override;

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    Vec3 gravity() const;
    void SetGravity(Vec3 gravity);
    void SyncTransforms();

    int NameToLayer(std::string_view name) const;
    std::string LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);

    // Steps run so far; for tests and tools.
    long long stepCount() const;

    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
