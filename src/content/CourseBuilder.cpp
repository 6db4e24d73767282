/*
 * Turns course measurements into scene objects under one parent. Platform and SideWall only work
 * out a centre and size and hand them to Box, which makes the solid pieces; Volume makes invisible
 * triggers, and Visual makes meshes that nothing collides with. Coin starts from a Visual and adds
 * the trigger parts itself. The constructor sets up the layers first, so they are named before a
 * piece uses them.
 */
#include "content/CourseBuilder.h"

#include "content/SoundBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Renderer.h"
#include "play/CoinTrigger.h"

namespace content {

using engine::Vec3;

void NameCourseLayers() {
    engine::LayerMask::SetLayerName(kEnvironmentLayer, "environment");
    engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
    engine::LayerMask::SetLayerName(kTriggerLayer, "Trigger");
    engine::LayerMask::SetLayerName(kDebrisLayer, "Debris");
    // Debris is cut off from runners, triggers and other debris, but no pair with the environment
    // layer is ignored here, so pieces can still land on the roofs.
    engine::Physics::IgnoreLayerCollision(kDebrisLayer, kPlayerLayer);
    engine::Physics::IgnoreLayerCollision(kDebrisLayer, kTriggerLayer);
    // Pieces falling onto each other tumbled in heaps for seconds: most of a course's physics.
    engine::Physics::IgnoreLayerCollision(kDebrisLayer, kDebrisLayer);
}

CourseBuilder::CourseBuilder(engine::Engine& engine, engine::Transform* parent)
    : engine_(engine), parent_(parent) {
    NameCourseLayers();
}

engine::GameObject& CourseBuilder::Box(std::string name, Vec3 center, Vec3 size, engine::Color color) {
    engine::GameObject& o = engine_.CreateObject(std::move(name), parent_);
    o.layer = kEnvironmentLayer;
    o.transform().SetPosition(center);
    o.transform().SetLocalScale(size);  // the unit collider and mesh take the size from the scale
    o.AddComponent<engine::BoxCollider>();
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::Box;
    mesh.isStatic = true;
    mesh.material().color = color;
    return o;
}

engine::GameObject& CourseBuilder::Platform(std::string name, float zFrom, float zTo, float topY, float width,
                                            float x, float thickness) {
    // The centre sits half a thickness below the walking surface: a top at 10 with thickness 1
    // gives a centre at 9.5. zFrom must be less than zTo, or the depth turns negative.
    return Box(std::move(name), {x, topY - thickness / 2.f, (zFrom + zTo) / 2.f},
               {width, thickness, zTo - zFrom}, engine::Color{0.55f, 0.55f, 0.6f, 1.f});
}

engine::GameObject& CourseBuilder::SideWall(std::string name, float innerX, float zFrom, float zTo,
                                            float baseY, float height, float thickness) {
    // The sign pushes the body outwards from x = 0: innerX -4 with thickness 0.5 gives a centre at
    // -4.25, filling -4.5 to -4. An innerX of exactly 0 counts as the right side.
    float side = innerX < 0.f ? -1.f : 1.f;
    return Box(std::move(name), {innerX + side * thickness / 2.f, baseY + height / 2.f, (zFrom + zTo) / 2.f},
               {thickness, height, zTo - zFrom}, engine::Color{0.7f, 0.45f, 0.35f, 1.f});
}

engine::GameObject& CourseBuilder::Volume(std::string name, Vec3 center, Vec3 size) {
    engine::GameObject& o = engine_.CreateObject(std::move(name), parent_);
    o.layer = kTriggerLayer;
    o.transform().SetPosition(center);
    // Unlike in Box, the size goes into the collider and the scale is left alone, so children
    // attached to the volume are not stretched.
    o.AddComponent<engine::BoxCollider>(Vec3(0.f), size).SetIsTrigger(true);
    return o;
}

engine::GameObject& CourseBuilder::Visual(std::string name, Vec3 center, Vec3 size, engine::Color color,
                                          engine::MeshKind kind) {
    engine::GameObject& o = engine_.CreateObject(std::move(name), parent_);
    o.transform().SetPosition(center);
    o.transform().SetLocalScale(size);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.mesh = kind;
    // Static is the default for decoration; a caller whose piece changes during play must clear
    // it, as Coin does.
    mesh.isStatic = true;
    mesh.material().color = color;
    return o;
}

engine::GameObject& CourseBuilder::Coin(Vec3 center, const engine::Handle<engine::AudioSource>& sound) {
    engine::GameObject& coin = Visual("Coin", center, {0.5f, 0.06f, 0.5f},
                                      engine::Color{1.f, 0.82f, 0.2f, 1.f}, engine::MeshKind::Cylinder);
    // The disc is thin along its own Y axis; a quarter turn about X points that axis along the
    // course, so its flat face meets the runner.
    coin.transform().SetEulerAngles({90.f, 0.f, 0.f});
    coin.layer = kTriggerLayer;
    coin.GetComponent<engine::MeshRenderer>()->isStatic = false;  // it vanishes when taken
    coin.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    auto& trigger = coin.AddComponent<play::CoinTrigger>();
    trigger.audio = sound;
    trigger.audioClip = SoundBank::Of(engine_).clips().coin;
    return coin;
}

}  // namespace content
