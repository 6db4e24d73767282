#pragma once
// A headless world for one player runner: a floor whose top is y = 0, boxes placed by tests, the
// runner's capsule (radius 0.3, 1.8 tall, root at its centre) with ray markers 0.1 inside its ends,
// a model with the runner controller, the runner sound source, the level controller and the
// in-level UI with both joysticks (input written directly by tests).
#include <functional>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Canvas.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/RectTransform.h"
#include "engine/present/TrailRenderer.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "menus/ChangeAnimator.h"
#include "menus/PlayerSound.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace gameplay::testing {

inline constexpr int kEnvironment = 8;
inline constexpr float kHalfHeight = 0.9f;

// Runs a callback in FixedUpdate; added after the runner, it sees what the runner's step wrote
// before the physics step acts on it.
class StepProbe : public engine::Component {
public:
    std::function<void()> onFixedUpdate, onUpdate;
    long long steps = 0;
    void FixedUpdate() override {
        ++steps;
        if (onFixedUpdate) onFixedUpdate();
    }
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

struct RunnerOptions {
    bool floor = true;
    engine::Vec3 feet{0.f};
    bool testManual = false;
    bool storedOpenWorld = false;  // "ModeIs" = 2
    bool raceStarted = false;      // the level controller's gameStarted
    bool ownValues = false;        // the runner keeps its component's own speeds and strengths
};

inline std::shared_ptr<const engine::AudioClip> Clip(const char* name, float seconds) {
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(44100 * seconds), 0.f));
}

struct RunnerWorld {
    engine::Engine e;
    PlayerScript* runner = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* audio = nullptr;
    menus::PlayerSound* sound = nullptr;
    play::GameManager* game = nullptr;
    play::UIManager* ui = nullptr;
    StepProbe* probe = nullptr;

    explicit RunnerWorld(RunnerOptions o = {}) {
        engine::LayerMask::SetLayerName(kEnvironment, "environment");
        if (o.storedOpenWorld) e.prefs().SetInt("ModeIs", 2);
        if (o.floor) Box({0.f, -0.5f, 0.f}, {40.f, 1.f, 200.f});

        game = &e.CreateObject("GameManager").AddComponent<play::GameManager>();
        game->gameStarted = o.raceStarted;
        game->SetEnabled(false);  // its fields only: its scene start would hold and re-dress the runner
        engine::GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        ui = &canvas.AddComponent<play::UIManager>();
        ui->AutoJoyStick = &Stick<FloatingJoystickAuto>(canvas);
        ui->ManualJoystick = &Stick<FloatingJoystickManual>(canvas);

        engine::GameObject& root = e.CreateObject("Player");
        root.tag = "Player";
        root.layer = 9;
        root.transform().SetPosition(o.feet + engine::Vec3(0.f, kHalfHeight, 0.f));
        body = &root.AddComponent<engine::Rigidbody>();
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        root.AddComponent<engine::CapsuleCollider>(engine::Vec3(0.f), 0.3f, 1.8f);
        engine::GameObject& bottom = e.CreateObject("RayBottom", &root.transform());
        bottom.transform().SetLocalPosition({0.f, -0.8f, 0.f});
        engine::GameObject& top = e.CreateObject("RayTop", &root.transform());
        top.transform().SetLocalPosition({0.f, 0.8f, 0.f});
        engine::GameObject& model = e.CreateObject("Model", &root.transform());
        animator = &model.AddComponent<engine::Animator>();
        animator->SetController(runner_animation::RunnerController());
        auto& voice = model.AddComponent<menus::ChangeAnimator>();
        game->changeAnimatorScript = &voice;

        runner = &root.AddComponent<PlayerScript>();
        if (!o.ownValues) {
            runner->forwardMoveSpeed = 7.f;
            runner->upMoveSpeed = 4.f;
            runner->strafeSpeed = 5.f;
            runner->jumpStrength = 8.f;
            runner->obstaclesJumpStrength = 5.f;
            runner->forwardJumpStrength = 3.f;
        }
        if (o.testManual) runner->testManual = true;  // otherwise the component's own default
        runner->environment = 1 << kEnvironment;
        runner->raycastPositionBottom = &bottom;
        runner->raycastPositionTop = &top;
        runner->playerAnimator = animator;
        runner->playerBody = &model;
        runner->jumpPuff = &Effect(root, "JumpPuff");
        runner->landPuff = &Effect(root, "LandPuff");
        runner->speedEffect = &Effect(root, "SpeedEffect");
        engine::GameObject& trail = e.CreateObject("Trail", &root.transform());
        runner->trailEffect = &trail.AddComponent<engine::TrailRenderer>();

        engine::GameObject& soundObject = e.CreateObject("RunnerSound", &root.transform());
        sound = &soundObject.AddComponent<menus::PlayerSound>();
        audio = &soundObject.AddComponent<engine::AudioSource>();
        sound->audio = audio;
        sound->walkSound = Clip("walk", 1.f);
        sound->jumpSound = Clip("jump", 0.5f);
        sound->FemaleJump = Clip("femaleJump", 0.5f);
        sound->landSound = Clip("land", 0.5f);
        sound->slipSound = Clip("slip", 0.5f);

        probe = &e.CreateObject("Probe").AddComponent<StepProbe>();
    }

    engine::GameObject& Box(engine::Vec3 center, engine::Vec3 size) {
        engine::GameObject& o = e.CreateObject("Box");
        o.layer = kEnvironment;
        o.transform().SetPosition(center);
        o.AddComponent<engine::BoxCollider>(engine::Vec3(0.f), size);
        return o;
    }

    // Runs past the runner's InitGame (0.5 s after the scene starts).
    void Init() { e.RunSeconds(0.55f); }
    // Frames until the next fixed step has run.
    void Step() {
        for (long long steps = probe->steps; probe->steps == steps;) e.Tick();
    }

    int OneShotsOf(const std::shared_ptr<const engine::AudioClip>& clip) const {
        int n = 0;
        for (const auto& v : audio->oneShots()) n += v.clip == clip;
        return n;
    }
    engine::Vec3 position() const { return runner->transform().position(); }

private:
    template <class J>
    J& Stick(engine::GameObject& canvas) {
        engine::GameObject& o = e.CreateObject("Stick", &canvas.transform());
        o.AddComponent<engine::RectTransform>();
        return o.AddComponent<J>();
    }
    engine::ParticleSystem& Effect(engine::GameObject& parent, const char* name) {
        engine::GameObject& o = e.CreateObject(name, &parent.transform());
        auto& ps = o.AddComponent<engine::ParticleSystem>();
        ps.main.loop = false;
        return ps;
    }
};

}  // namespace gameplay::testing
