/*
 * Assembles the player's and the opponents' runners: each builder creates a root with a rigid body
 * and a capsule, hangs ray markers and puffs under it, then stores their addresses in the gameplay
 * script it returns. The script is given plain pointers, so those children have to live as long as
 * it uses them. Both rigs take their size and marker heights from the same constants.
 */
#include "content/RunnerRig.h"

#include "content/CourseBuilder.h"
#include "content/SynthClips.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "engine/present/AudioSource.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/Renderer.h"
#include "engine/present/TrailRenderer.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "menus/ChangeAnimator.h"
#include "menus/PlayerSound.h"
#include "play/DistanceMeter.h"

namespace content {

using engine::Vec3;

namespace {

// Makes a one-shot burst of 12 particles at `local`, relative to the parent. The cap of 24 leaves
// room for a second burst while the first, which lives up to 0.5 s, is still showing.
engine::ParticleSystem& Puff(engine::Engine& e, engine::Transform& parent, const char* name, Vec3 local) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.transform().SetLocalPosition(local);
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.main.loop = false;
    ps.main.duration = 0.3f;
    ps.main.startLifetime = {0.3f, 0.5f};
    ps.main.startSpeed = {0.5f, 1.5f};
    ps.main.startSize = 0.15f;
    ps.main.maxParticles = 24;
    ps.emission.rateOverTime = 0.f;
    ps.emission.SetBursts({{0.f, 12}});
    ps.shape.shape = engine::ShapeType::Sphere;
    ps.shape.radius = 0.2f;
    return ps;
}

void AddRunnerSound(engine::Engine& e, engine::Transform& parent) {
    engine::GameObject& o = e.CreateObject("RunnerSound", &parent);
    auto& sound = o.AddComponent<menus::PlayerSound>();
    sound.audio = &o.AddComponent<engine::AudioSource>();
    // Levels matched by loudness: the steps a quiet bed under the music, the moves alike.
    sound.walkSound = synth::Steps("walk", 4, 1.f, 0.9f);
    sound.jumpSound = synth::Sweep("jump", 220.f, 440.f, 0.18f, 0.37f);
    sound.FemaleJump = synth::Sweep("femaleJump", 440.f, 880.f, 0.18f, 0.36f);
    sound.landSound = synth::Noise("land", 0.12f, 0.08f, 2.6f);
    sound.slipSound = synth::Noise("slip", 0.4f, 0.5f, 0.49f);
}

}  // namespace

gameplay::PlayerScript& BuildPlayerRunner(engine::Engine& e, Vec3 feet, RunnerRigOptions options) {
    NameCourseLayers();
    engine::GameObject& root = e.CreateObject("Player", options.parent);
    root.tag = "Player";
    root.layer = kPlayerLayer;
    // The root is the capsule's centre, so it goes half a height above the feet: feet at y 0 put
    // it at 0.9.
    root.transform().SetPosition(feet + Vec3(0.f, kRunnerHeight / 2.f, 0.f));
    auto& body = root.AddComponent<engine::Rigidbody>();
    // An impulse J gives a speed of J / mass, so doubling the mass halves the take-off speed and
    // quarters the jump height.
    body.SetMass(options.mass);
    // Keeps collisions from tipping the capsule over, so the markers stay one above the other.
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    root.AddComponent<engine::CapsuleCollider>(Vec3(0.f), kRunnerRadius, kRunnerHeight);

    // 0.9 - 0.1 = 0.8 either side of the centre: with feet at y 0 the markers sit at 0.1 and 1.7.
    float markerY = kRunnerHeight / 2.f - kRunnerMarkerInset;
    engine::GameObject& bottom = e.CreateObject("RayBottom", &root.transform());
    bottom.transform().SetLocalPosition({0.f, -markerY, 0.f});
    engine::GameObject& top = e.CreateObject("RayTop", &root.transform());
    top.transform().SetLocalPosition({0.f, markerY, 0.f});

    auto& player = root.AddComponent<gameplay::PlayerScript>();
    // With this off, `playerAnimator` and `playerBody` are not set here and wait for the level
    // controller's model.
    if (options.placeholderModel) {
        engine::GameObject& model = e.CreateObject("Model", &root.transform());
        auto& animator = model.AddComponent<engine::Animator>();
        animator.SetController(gameplay::runner_animation::RunnerController());
        animator.speed = 1.2f;
        auto& mesh = model.AddComponent<engine::MeshRenderer>();
        mesh.mesh = engine::MeshKind::Capsule;
        // Comes to 0.6, 0.9, 0.6, which fits the 0.6 m wide, 1.8 m tall body for a mesh one unit
        // wide and two tall.
        model.transform().SetLocalScale({2.f * kRunnerRadius, kRunnerHeight / 2.f, 2.f * kRunnerRadius});
        mesh.material().color = {0.9f, 0.5f, 0.15f, 1.f};
        model.AddComponent<menus::ChangeAnimator>();
        player.playerAnimator = &animator;
        player.playerBody = &model;
    }
    player.testManual = options.testManual;
    player.environment = 1 << kEnvironmentLayer;
    player.raycastPositionBottom = &bottom;
    player.raycastPositionTop = &top;
    player.jumpPuff = &Puff(e, root.transform(), "JumpPuff", {0.f, -kRunnerHeight / 2.f, 0.f});
    player.landPuff = &Puff(e, root.transform(), "LandPuff", {0.f, -kRunnerHeight / 2.f, 0.f});
    engine::ParticleSystem& speed = Puff(e, root.transform(), "SpeedEffect", {0.f, 0.f, 1.f});
    // Turns the one-shot puff into a steady stream, which would end after 0.3 s without looping.
    // At 30 per second and at most 0.5 s of life about 15 particles are alive, under the cap of
    // 24.
    speed.main.loop = true;
    speed.emission.rateOverTime = 30.f;
    speed.emission.bursts.clear();
    player.speedEffect = &speed;
    engine::GameObject& trail = e.CreateObject("Trail", &root.transform());
    player.trailEffect = &trail.AddComponent<engine::TrailRenderer>();
    trail.SetActive(false);  // shown at high speed by the boosters
    AddRunnerSound(e, root.transform());
    return player;
}

gameplay::Enemy& BuildOpponentRunner(engine::Engine& e, Vec3 feet, engine::Transform* parent) {
    NameCourseLayers();
    engine::GameObject& root = e.CreateObject("Opponent", parent);
    root.tag = "Enemy";
    // The same layer as the player, so the tag is what tells the two apart.
    root.layer = kPlayerLayer;
    root.transform().SetPosition(feet + Vec3(0.f, kRunnerHeight / 2.f, 0.f));
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    root.AddComponent<engine::CapsuleCollider>(Vec3(0.f), kRunnerRadius, kRunnerHeight);
    float markerY = kRunnerHeight / 2.f - kRunnerMarkerInset;
    engine::GameObject& bottom = e.CreateObject("RayBottom", &root.transform());
    bottom.transform().SetLocalPosition({0.f, -markerY, 0.f});
    engine::GameObject& top = e.CreateObject("RayTop", &root.transform());
    top.transform().SetLocalPosition({0.f, markerY, 0.f});
    auto& enemy = root.AddComponent<gameplay::Enemy>();
    enemy.environment = 1 << kEnvironmentLayer;
    // Taken from the player's script, so changing the length there changes the opponents' reach as
    // well.
    enemy.raycastMaxDistance = gameplay::PlayerScript::kClimbRayLength;
    enemy.forwarRaycastPosition = &bottom;
    enemy.raycastPositionTop = &top;
    enemy.jumpPuff = &Puff(e, root.transform(), "JumpPuff", {0.f, -kRunnerHeight / 2.f, 0.f});
    enemy.landPuff = &Puff(e, root.transform(), "LandPuff", {0.f, -kRunnerHeight / 2.f, 0.f});
    root.AddComponent<play::DistanceMeter>();
    return enemy;
}

}  // namespace content
