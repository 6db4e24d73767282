#pragma once
// What OnCollisionEnter receives: the other side of a solid contact that has just begun.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other body, or nullptr for static geometry
    Vec3 point{0.f};                   // world point halfway between the two surfaces
    Vec3 normal{0.f};                  // unit, pointing from the other object toward the receiver
    // The receiver's velocity minus the other's, as they were before the step that made the contact.
    Vec3 relativeVelocity{0.f};
};

}  // namespace engine
