#pragma once
// Small builders and an event recorder for the physics tests.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Vec3;

// One fixed step per Tick.
inline engine::EngineOptions StepPerFrame() {
    engine::EngineOptions options;
    options.frameDt = 0.02;
    return options;
}

inline engine::GameObject& MakeBox(engine::Engine& e, const std::string& name, Vec3 position, Vec3 size,
                                   engine::Quat rotation = engine::math::kIdentity) {
    engine::GameObject& o = e.CreateObject(name);
    o.transform().SetPositionAndRotation(position, rotation);
    o.AddComponent<engine::BoxCollider>(Vec3(0.f), size);
    return o;
}

// A 2 m tall upright capsule body of radius 0.5 whose object origin is its middle; like the
// game's runners it does not tip over.
inline engine::GameObject& MakeRunner(engine::Engine& e, const std::string& name, Vec3 position) {
    engine::GameObject& o = e.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    o.AddComponent<engine::CapsuleCollider>(Vec3(0.f), 0.5f, 2.f);
    return o;
}

// Records every trigger and contact callback its object receives, by the other object's name.
class EventRecorder : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { enters.push_back(other.gameObject().name); }
    void OnTriggerExit(engine::Collider& other) override { exits.push_back(other.gameObject().name); }
    void OnCollisionEnter(const engine::Collision& c) override {
        contacts.push_back(c.gameObject->name);
        lastCollision = c;
    }
    std::vector<std::string> enters, exits, contacts;
    engine::Collision lastCollision;
};

}  // namespace physics_test
