/*
 * Looks up layer names in the current engine's physics world, creating that world if needed, so
 * layers can be named before the first collider exists. With no engine, each call logs an error
 * and returns a neutral result.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
PhysicsWorld* World() {
    if (!Engine::HasCurrent()) {
        Log::Error("LayerMask used with no engine running");
        return nullptr;
    }
    return &PhysicsWorld::Of(Engine::Current());
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    PhysicsWorld* world = World();
    return world ? world->NameToLayer(name) : -1;
}

std::string LayerMask::LayerToName(int layer) {
    PhysicsWorld* world = World();
    return world ? world->LayerToName(layer) : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    PhysicsWorld* world = World();
    if (!world) return 0;
    int mask = 0;
    // "Default" (0) and "Water" (4) give 1 | 16 = 17; a repeated name changes nothing.
    for (std::string_view name : names) {
        int layer = world->NameToLayer(name);
        if (layer < 0)
            Log::Warning("LayerMask.GetMask: no layer is named '{}'", name);
        else
            mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    // Without an engine the name is dropped, not kept for later.
    if (PhysicsWorld* world = World()) world->SetLayerName(layer, std::move(name));
}

}  // namespace engine
