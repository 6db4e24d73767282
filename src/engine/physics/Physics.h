#pragma once
// Queries and settings of the current engine's physics world (Engine::Current()).
//
// Ray casts are exact per shape: a ray that starts on a face or just above it hits that face, one
// that passes beside a shape misses it, and a ray that starts inside a shape does not hit that
// shape (one starting at most kSurfaceSkin below a surface counts as starting on it). Triggers and
// disabled colliders are never hit. Rays see poses as of the last physics step (or SyncTransforms).
#include <limits>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};  // unit, on the hit surface, facing the ray's origin side
    float distance = 0.f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform& transform() const;
};

namespace Physics {

// Depth below a surface at which a ray's origin still counts as on the surface (metres).
inline constexpr float kSurfaceSkin = 0.005f;

// Closest hit within maxDistance along `direction` (need not be unit length) against colliders
// whose object's layer bit is in layerMask. A hit exactly at maxDistance counts (so a ray of
// length 0 from a face into it hits at 0); a negative maxDistance finds nothing. No hit without an engine or
// a physics world. Of hits at the same distance on one body, its first collider is reported.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  int layerMask = kDefaultRaycastLayers);

// From now on the two colliders pass through each other and raise no contact or trigger events.
// A body acts as one: ignoring one of its colliders ignores the whole body against the other.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
// Layers whose objects never meet; all layers meet by default.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

Vec3 gravity();
void SetGravity(Vec3 gravity);

// Applies transform changes made since the last step now, so that rays see them.
void SyncTransforms();

}  // namespace Physics
}  // namespace engine
