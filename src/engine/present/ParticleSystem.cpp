/*
 * Steps particle effects through time: it ages and moves the live particles, then emits new ones
 * from bursts and a steady rate. Public calls walk the object tree and change each system's state
 * through the private per-system methods, while Update and Simulate both advance it through Step.
 * Emission runs from Step through FireBursts and Emit to EmitOne, which draws every value from the
 * system's own generator. The order and number of those draws fix the result, so a change to
 * either alters every later particle.
 */
#include "engine/present/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kReserveCap = 100000;

// A constant draws nothing from the generator, so turning it into a range shifts all the draws
// that follow.
float Sample(const MinMax& m, Random& random) {
    return m.min == m.max ? m.min : random.Range(m.min, m.max);
}

}  // namespace

// Visits this system first, then the children depth first, skipping destroyed components. Other
// ParticleSystems on this same object are not visited, only those on its descendants.
template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F f) {
    f(*this);
    if (!withChildren) return;
    auto walk = [&](auto& self, Transform& t) -> void {
        for (size_t i = 0; i < t.children().size(); ++i) {
            Transform& child = *t.children()[i];
            for (const auto& c : child.gameObject().components())
                if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->destroyed()) f(*ps);
            self(self, child);
        }
    };
    walk(walk, transform());
}

void ParticleSystem::Awake() {
    random_.Seed(engine().random().Next());
}

void ParticleSystem::OnEnable() {
    // Before Start has run this does nothing and leaves the first play to Start; later enables
    // play again from here.
    if (started_ && main.playOnAwake) PlaySelf();
}

void ParticleSystem::Start() {
    started_ = true;
    // Sized once the scene has set it up, so that a first Play mid-race finds its buffer ready.
    ReserveParticles();
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::ReserveParticles() {
    // The cap limits only the memory taken up front. With maxParticles at 1000000, room for 100000
    // is reserved and the vector grows past that as needed.
    size_t wanted = static_cast<size_t>(std::clamp(main.maxParticles, 0, kReserveCap));
    if (particles_.capacity() < wanted) particles_.reserve(wanted);
}

void ParticleSystem::OnDisable() {
    StopSelf(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachInTree(withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) {
        ps.particles_.clear();
        // A system that is still emitting plays on after a clear, and a paused one stays paused.
        if (ps.state_ == State::Playing && !ps.emitting_) ps.state_ = State::Stopped;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

// A paused system resumes where it was, with its clock and carried fraction intact, and one
// already emitting is left alone. Otherwise the cycle restarts from zero, but particles still
// alive from the previous run are kept.
void ParticleSystem::PlaySelf() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && emitting_) return;
    if (!useAutoRandomSeed) random_.Seed(randomSeed);
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.f;
    emitAccumulator_ = 0.f;
    ReserveParticles();
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    // Without this, particles left alive by the stop would stay frozen, because Update steps only
    // a playing system.
    if (state_ == State::Paused) state_ = State::Playing;  // a stop releases a pause
    if (particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    float dt = main.useUnscaledTime ? engine().unscaledDeltaTime() : engine().deltaTime();
    Step(dt * std::max(0.f, main.simulationSpeed));
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(seconds > 0.f)) return;
    if (state_ == State::Stopped) PlaySelf();
    Step(seconds * std::max(0.f, main.simulationSpeed));
}

// Existing particles are aged before emission, so a new one keeps its full lifetime and its
// starting position until the next step.
void ParticleSystem::Step(float dt) {
    if (engine().options().framesUnseen) {
        // Where the particles are is only ever drawn; how long they live decides isPlaying.
        for (Particle& p : particles_) p.remainingLifetime -= dt;
    } else {
        // Already multiplied by dt, so this is the velocity change for the step. Local particles
        // need it in the object's own axes, or gravity would turn with the object.
        Vec3 gravity = Vec3(0.f, -kGravity * main.gravityModifier, 0.f) * dt;
        if (main.simulationSpace == SimulationSpace::Local)
            gravity = transform().InverseTransformDirection(gravity);
        for (Particle& p : particles_) {
            p.remainingLifetime -= dt;
            p.velocity += gravity;
            p.position += p.velocity * dt;
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.f; });

    if (emitting_) {
        // The lower bound keeps the cycle loop below from running forever on a zero duration.
        float duration = std::max(main.duration, 0.001f);
        float from = time_, to = time_ + dt;
        if (to >= duration && !main.loop) {
            FireBursts(from, duration + 1e-6f);
            if (emission.enabled)
                Emit(static_cast<int>(emitAccumulator_ + emission.rateOverTime * (duration - from)));
            emitAccumulator_ = 0.f;
            time_ = duration;
            emitting_ = false;
        } else {
            // Whole cycles at a time so a long step still fires each cycle's bursts.
            while (to >= duration) {
                FireBursts(from, duration);
                from = 0.f;
                to -= duration;
            }
            FireBursts(from, to);
            time_ = to;
            if (emission.enabled && emission.rateOverTime > 0.f) {
                // The fraction is carried between steps, or short frames would never emit. At a
                // rate of 10 and steps of 0.016, each adds 0.16, so the seventh reaches 1.12,
                // emits one and keeps 0.12.
                emitAccumulator_ += emission.rateOverTime * dt;
                int n = static_cast<int>(emitAccumulator_);
                emitAccumulator_ -= static_cast<float>(n);
                Emit(n);
            }
        }
    }
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::FireBursts(float from, float to) {
    if (!emission.enabled) return;
    for (const ParticleBurst& b : emission.bursts) {
        int cycles = std::max(1, b.cycles);
        for (int k = 0; k < cycles; ++k) {
            float t = b.time + static_cast<float>(k) * std::max(0.f, b.interval);
            // The window includes its start but not its end, so a burst exactly on the border of
            // two steps fires once. A burst at time 1 with 3 cycles and interval 0.5 fires at 1,
            // 1.5 and 2.
            if (t >= from && t < to) Emit(b.count);
        }
    }
}

void ParticleSystem::Emit(int count) {
    // Room is negative when maxParticles has been lowered below the live count; the loop then
    // emits nothing until enough have died.
    int room = std::max(0, main.maxParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Vec3 position{0.f}, direction = math::kForward;
    if (engine().options().framesUnseen) {
        // The shape's numbers are drawn all the same: the lifetimes after them must not change.
        if (shape.shape == ShapeType::Sphere) random_.Range(-1.f, 1.f);
        // These draws must match EmitShape in number and order: three for a sphere, two for a
        // cone, none for a point.
        if (shape.shape != ShapeType::Point) {
            random_.Range(0.f, 6.2831853f);
            random_.value();
        }
    } else {
        EmitShape(position, direction);
    }
    Particle p;
    p.position = position;
    p.velocity = direction * Sample(main.startSpeed, random_);
    p.startLifetime = p.remainingLifetime = Sample(main.startLifetime, random_);
    p.startSize = Sample(main.startSize, random_);
    p.startColor = main.startColor;
    p.randomSeed = static_cast<uint32_t>(random_.Next());
    // A particle with no lifetime is dropped only after all its draws, so the sequence stays the
    // same either way.
    if (p.remainingLifetime > 0.f) particles_.push_back(p);
}

void ParticleSystem::EmitShape(Vec3& position, Vec3& direction) {
    switch (shape.shape) {
        case ShapeType::Point:
            break;
        case ShapeType::Sphere: {
            float z = random_.Range(-1.f, 1.f);
            float phi = random_.Range(0.f, 6.2831853f);
            // An even z with an even angle spreads directions evenly over the sphere. The max
            // guards the square root against a slightly negative rounding result.
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            direction = {r * std::cos(phi), r * std::sin(phi), z};
            position = direction * (shape.radius * random_.value());
            break;
        }
        case ShapeType::Cone: {
            float phi = random_.Range(0.f, 6.2831853f);
            float u = std::sqrt(random_.value());  // uniform over the disc
            Vec2 onDisc{u * std::cos(phi), u * std::sin(phi)};
            position = Vec3(onDisc * shape.radius, 0.f);
            // The clamp keeps the tangent finite. Spread grows with distance from the axis: at an
            // angle of 45 a particle on the rim leaves at 45 degrees, one halfway out at about 27,
            // and one in the centre straight ahead.
            float spread = std::tan(std::clamp(shape.angle, 0.f, 89.f) * math::kDeg2Rad);
            direction = math::Normalize(Vec3(onDisc * spread, 1.f));
            break;
        }
    }
    // Local particles stay in the object's coordinates, while world ones are converted once here
    // and no longer follow the object.
    if (main.simulationSpace == SimulationSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.assign(particles_.begin(), particles_.end());
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(std::span<const Particle> in) {
    // Cleared before `in` is read, so `in` must not be a view of this system's own particles.
    particles_.clear();
    size_t limit = static_cast<size_t>(std::max(0, main.maxParticles));
    for (const Particle& p : in) {
        if (particles_.size() >= limit) break;
        if (p.remainingLifetime > 0.f) particles_.push_back(p);
    }
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

}  // namespace engine
