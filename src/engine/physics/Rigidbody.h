#pragma once
// A simulated body. Its shape is made of the colliders on its own object; with none it still moves
// but touches nothing. The body follows game code: moving the object's transform (Translate,
// setting position or rotation) between steps moves the body for the next step, and after every
// step the body's pose is written back to the transform. A body stays awake unless it is given a
// sleep threshold: then, once it has rested below it for 0.2 s, it sleeps (the step leaves
// it alone) until game code writes to it (transform, velocity, force, move, mass, gravity,
// constraints), a kinematic body touches it, or what it rests on leaves the world. A kinematic body
// with a threshold sleeps while game code does not move it.
//
// Units: metres, seconds, kilograms; angular velocity in radians per second about world axes.
// Frozen axes are world axes. Derived classes that override OnEnable or OnDisable must call these.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
class WorldImpl;
}  // namespace physics_detail

enum class ForceMode {
    Force,          // newtons, applied over the next step (mass-dependent)
    Acceleration,   // m/s², applied over the next step (mass-independent)
    Impulse,        // N·s, changes the velocity at once by v / mass
    VelocityChange  // m/s, added to the velocity at once
};

enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<unsigned>(a) &
                                             static_cast<unsigned>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `c`.
constexpr bool HasAll(RigidbodyConstraints c, RigidbodyConstraints flags) {
    return (c & flags) == flags;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // > 0; other values are logged and ignored
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by game code (transform, MovePosition/MoveRotation); it
    // pushes dynamic bodies but nothing pushes it. Switching zeroes both velocities.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 v, ForceMode mode = ForceMode::Force);

    // Mass-normalised kinetic energy (m²/s², half the squared speed) under which a resting body may
    // fall asleep; 0, the default, keeps it awake. Meant for loose pieces the game never drives.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);  // >= 0; other values are logged and ignored
    bool IsSleeping() const;
    void WakeUp();

    // The body's pose: the object's position and rotation as the simulation sees them.
    Vec3 position() const;
    Quat rotation() const;
    // Moves the body in the next step. A kinematic body travels there and pushes what is in
    // its way; a dynamic one is placed there and keeps its velocity.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::WorldImpl;
    float mass_ = 1.f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float sleepThreshold_ = 0.f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vec3 pendingVelocity_{0.f};  // kept while the body is out of the simulation
    Vec3 pendingAngularVelocity_{0.f};
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<physics_detail::BodyState> state_;  // while it takes part in the simulation
    std::unique_ptr<physics_detail::BodyState> kept_;   // since it left: reused when it comes back
};

}  // namespace engine
