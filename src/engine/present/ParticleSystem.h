#pragma once
// A particle effect simulated on the CPU in Update, deterministically: each system draws its
// random seed once from the engine's seeded generator when it is created (unless given a fixed
// seed) and then runs its own generator, so effects repeat to the bit for a seed and never shift
// the random numbers of game code.
//
// States: stopped → Play → playing (emitting) → Stop → playing, not emitting, while live
// particles remain (StopEmitting) → stopped once none is left. StopEmittingAndClear and Clear
// remove the particles at once. A non-looping system stops emitting after `duration`.
// Live particles keep their order (dying ones are removed without reordering the rest), so
// indices from GetParticles stay valid for the survivors' relative order.
// With unseen frames (EngineOptions::framesUnseen) the particles keep where they were emitted and
// only age: the states, counts and lifetimes are the same as when they are drawn.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/present/Color.h"

namespace engine {

struct Particle {
    Vec3 position{0.f};             // world or local, per the system's simulation space
    Vec3 velocity{0.f};             // units per second
    float remainingLifetime = 0.f;  // seconds; 0 or less kills the particle
    float startLifetime = 0.f;
    float startSize = 1.f;
    Color startColor = Color::White();
    uint32_t randomSeed = 0;
};

// A constant (min == max) or a uniform random pick between two constants.
struct MinMax {
    float min = 0.f, max = 0.f;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.f;  // seconds into the cycle
    int count = 0;
    int cycles = 1;          // how many times it fires per loop
    float interval = 0.01f;  // seconds between its cycles
};

enum class SimulationSpace { Local, World };
enum class ShapeType { Point, Sphere, Cone };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.f;  // seconds of one cycle
        bool loop = true;
        MinMax startLifetime{5.f};
        MinMax startSpeed{5.f};
        MinMax startSize{1.f};
        Color startColor = Color::White();
        float gravityModifier = 0.f;  // × (0, -9.81, 0)
        float simulationSpeed = 1.f;
        int maxParticles = 1000;  // live particles beyond this are not emitted
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool useUnscaledTime = false;
        bool playOnAwake = false;  // plays when the system starts
    } main;

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f;  // particles per second
        std::vector<ParticleBurst> bursts;
        void SetBursts(std::vector<ParticleBurst> b) { bursts = std::move(b); }
    } emission;

    struct ShapeModule {
        ShapeType shape = ShapeType::Cone;
        float angle = 25.f;  // cone half-angle in degrees, around the object's +Z
        float radius = 1.f;
    } shape;

    // Fixed seed: with useAutoRandomSeed false the system uses randomSeed on every Play.
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Runs the simulation forward by `seconds` now (as Update would, ignoring the pause).
    void Simulate(float seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return isPlaying() && emitting_; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isPaused() const { return state_ == State::Paused; }
    // Playing, or particles still alive.
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Copies up to out.size() live particles into `out`; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Resizes `out` to the live particles and copies them.
    int GetParticles(std::vector<Particle>& out) const;
    const std::vector<Particle>& particles() const { return particles_; }
    // Replaces the live particles with `in` (at most maxParticles; those with no lifetime left
    // are dropped).
    void SetParticles(std::span<const Particle> in);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    // Deactivating the object stops the system and clears its particles.
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEachInTree(bool withChildren, F f);
    void PlaySelf();
    void ReserveParticles();
    void StopSelf(StopBehavior behavior);
    void Step(float dt);
    void Emit(int count);
    void EmitOne();
    // Where a new particle starts and which way it heads, by the shape (world or local space).
    void EmitShape(Vec3& position, Vec3& direction);
    void FireBursts(float from, float to);

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.f;
    float emitAccumulator_ = 0.f;
    bool started_ = false;
    Random random_;
    std::vector<Particle> particles_;
};

}  // namespace engine
