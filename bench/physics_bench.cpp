// Physics layer benchmarks: closest-hit rays against courses of static boxes, and one fixed step
// of a course with capsule runners (the grid of 1-32 runners on 250-16,000 boxes), through our
// layer and written directly against Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMemory.h"
#include "support/CountingAllocator.h"

namespace {

using engine::Vec3;

// Bullet's heap keeps the blocks Bullet frees and takes new ones from operator new (counted in
// allocs_per_step too); bullet_allocs_per_step is the new blocks alone.
size_t BulletAllocations() {
    return engine::physics_detail::GetBulletMemoryStats().fresh;
}

// Reports allocations per iteration of the loop that ran between construction and Report.
class AllocationMeter {
public:
    AllocationMeter() : heap_(bench::AllocationCount()), bullet_(BulletAllocations()) {}
    void Report(benchmark::State& state) const {
        auto per = [&](size_t n) { return static_cast<double>(n) / static_cast<double>(state.iterations()); };
        state.counters["allocs_per_step"] = per(bench::AllocationCount() - heap_);
        state.counters["bullet_allocs_per_step"] = per(BulletAllocations() - bullet_);
    }

private:
    size_t heap_, bullet_;
};

constexpr int kEnvironmentLayer = 8;
constexpr float kStep = 0.02f;
constexpr int kLanes = 4;
constexpr float kTile = 2.f;
constexpr float kRunSpeed = 6.f;
constexpr float kJumpSpeed = 5.f;
constexpr float kRadius = 0.4f, kHeight = 1.8f;
constexpr int kRunners = 8;  // the pack the ray streams stand for

struct CourseBox {
    Vec3 center;
    Vec3 size;
};

// Rows of four 2 m tiles along +Z, tops stepping between 0 and 0.3 m, and every 20th row one
// lane raised by 1.2 m as a block to jump.
std::vector<CourseBox> Course(int boxes) {
    std::vector<CourseBox> out;
    out.reserve(static_cast<size_t>(boxes));
    for (int i = 0; i < boxes; ++i) {
        int row = i / kLanes, lane = i % kLanes;
        float top = 0.1f * static_cast<float>((row * 7 + lane * 3) % 4);
        if (row % 20 == 10 && lane == (row / 20) % kLanes) top += 1.2f;
        out.push_back(
            {Vec3(-3.f + kTile * static_cast<float>(lane), top - 0.5f, kTile * static_cast<float>(row) + 1.f),
             Vec3(kTile, 1.f, kTile)});
    }
    return out;
}

float CourseLength(int boxes) {
    return kTile * static_cast<float>(boxes / kLanes);
}

struct CourseRay {
    Vec3 origin, direction;
};

// Rays of the kinds runners cast: half straight down, a quarter forward, a quarter sideways, from
// up to 1.55 m above the tiles. Packed: around a pack of runners 20 m long that moves down the
// course at running speed (eight runners casting six rays each per 0.02 s step), as in a race.
// Scattered: anywhere on the course, each ray far from the last.
class RayStream {
public:
    RayStream(int boxes, bool packed) : length_(CourseLength(boxes)), packed_(packed) {
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 1024; ++i) {
            float along = packed ? 20.f * next() - 10.f : length_ * next();
            Vec3 origin(-4.f + 8.f * next(), 0.05f + 1.5f * next(), along);
            Vec3 direction = i % 2 == 0   ? Vec3(0, -1, 0)
                             : i % 4 == 1 ? Vec3(0, 0, 1)
                                          : Vec3(next() < 0.5f ? -1.f : 1.f, 0, 0);
            rays_.push_back({origin, direction});
        }
    }
    const CourseRay& Next() {
        current_ = rays_[index_++ & 1023];
        if (packed_) {
            packZ_ += kRunSpeed * kStep / (kRunners * 6);
            if (packZ_ > length_ - 10.f) packZ_ = 10.f;
            current_.origin.z += packZ_;
        }
        return current_;
    }

private:
    std::vector<CourseRay> rays_;
    float length_;
    bool packed_;
    size_t index_ = 0;
    float packZ_ = 10.f;
    CourseRay current_;
};

engine::EngineOptions StepPerFrame() {
    engine::EngineOptions options;
    options.frameDt = kStep;
    return options;
}

void BuildCourse(engine::Engine& e, int boxes) {
    engine::LayerMask::SetLayerName(kEnvironmentLayer, "environment");
    engine::GameObject& level = e.CreateObject("level");
    for (const CourseBox& b : Course(boxes)) {
        engine::GameObject& tile = e.CreateObject("tile", &level.transform());
        tile.layer = kEnvironmentLayer;
        tile.transform().SetPosition(b.center);
        tile.AddComponent<engine::BoxCollider>(Vec3(0.f), b.size);
    }
}

// --- Rays ----------------------------------------------------------------------------------

void RaycastThroughEngine(benchmark::State& state, bool packed) {
    int boxes = static_cast<int>(state.range(0));
    engine::Engine e(StepPerFrame());
    BuildCourse(e, boxes);
    e.RunFrames(10);
    RayStream rays(boxes, packed);
    int mask = 1 << kEnvironmentLayer;
    size_t hits = 0;
    for (auto _ : state) {
        const CourseRay& r = rays.Next();
        auto hit = engine::Physics::Raycast(r.origin, r.direction, 2.f, mask);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_RaycastClosest(benchmark::State& state) {
    RaycastThroughEngine(state, true);
}
BENCHMARK(BM_RaycastClosest)->Arg(100)->Arg(1000)->Arg(10000);
void BM_RaycastScattered(benchmark::State& state) {
    RaycastThroughEngine(state, false);
}
BENCHMARK(BM_RaycastScattered)->Arg(100)->Arg(1000)->Arg(10000);

// --- Bullet directly -----------------------------------------------------------------------

// Bullet's tree grows one insertion at a time, next to the nearest leaf: boxes inserted in course
// order make a chain whose insertion is quadratic and whose ray walk is linear. Direct users get
// the same treatment as our layer: boxes inserted in bit-reversed order, moved into the fixed tree
// and the tree rebuilt top-down.
std::vector<CourseBox> SpreadCourse(int boxes) {
    std::vector<CourseBox> course = Course(boxes), out;
    size_t bits = 0;
    while ((size_t{1} << bits) < course.size()) ++bits;
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t j = 0;
        for (size_t b = 0; b < bits; ++b)
            if (i & (size_t{1} << b)) j |= size_t{1} << (bits - 1 - b);
        if (j < course.size()) out.push_back(course[j]);
    }
    return out;
}

void SettleTree(btDbvtBroadphase& broadphase, btDispatcher& dispatcher) {
    broadphase.calculateOverlappingPairs(&dispatcher);
    broadphase.calculateOverlappingPairs(&dispatcher);
    for (btDbvt& tree : broadphase.m_sets) tree.optimizeTopDown(32);
}

// The same course and runners as plain Bullet objects, set up the way a careful direct user would:
// static bodies in Bullet's static filter group, no forced bounding-box updates, the broadphase
// tree rebuilt after loading, one internal step per call, runners kept awake, closest-hit rays
// through btCollisionWorld::rayTest.
class RawCourse {
public:
    RawCourse(int boxes, int runners)
        : dispatcher_(&config_),
          world_(&dispatcher_, &broadphase_, &solver_, &config_),
          length_(CourseLength(boxes)),
          boxShape_(btVector3(kTile / 2, 0.5f, kTile / 2)),
          capsule_(kRadius, kHeight - 2 * kRadius) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        for (const CourseBox& b : SpreadCourse(boxes)) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &boxShape_);
            info.m_startWorldTransform.setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
            statics_.push_back(std::make_unique<btRigidBody>(info));
            world_.addRigidBody(statics_.back().get());
        }
        btVector3 inertia;
        capsule_.calculateLocalInertia(1, inertia);
        for (int i = 0; i < runners; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &capsule_, inertia);
            info.m_startWorldTransform.setOrigin(Start(i));
            runners_.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& r = *runners_.back();
            r.setAngularFactor(btVector3(0, 0, 0));
            r.forceActivationState(DISABLE_DEACTIVATION);
            world_.addRigidBody(&r);
        }
        poses_.resize(runners, btTransform::getIdentity());
        SettleTree(broadphase_, dispatcher_);
    }

    ~RawCourse() {
        for (auto& r : runners_) world_.removeRigidBody(r.get());
        for (auto& s : statics_) world_.removeRigidBody(s.get());
    }

    int laps = 0, falls = 0;  // runs to the end of the course, falls off it

    void Step() {
        for (int i = 0; i < static_cast<int>(runners_.size()); ++i) {
            btRigidBody& r = *runners_[static_cast<size_t>(i)];
            btVector3 p = r.getWorldTransform().getOrigin();
            if (p.z() > length_ - 4 || p.y() < -10) {
                (p.y() < -10 ? falls : laps)++;
                btTransform t = btTransform::getIdentity();
                t.setOrigin(Start(i));
                r.setCenterOfMassTransform(t);
                r.setLinearVelocity(btVector3(0, 0, 0));
                p = t.getOrigin();
            }
            btVector3 foot = p - btVector3(0, kHeight / 2 - 0.05f, 0);
            btVector3 knee = foot + btVector3(0, 0.2f, 0);
            bool grounded = Ray(foot, btVector3(0, -1, 0), 0.35f);
            bool front = Ray(knee, btVector3(0, 0, 1), 0.35f);
            Ray(p + btVector3(0, 0.8f, 0), btVector3(0, 0, 1), 0.35f);
            Ray(p, btVector3(-1, 0, 0), 0.35f);
            Ray(p, btVector3(1, 0, 0), 0.35f);
            bool ahead = Ray(knee, btVector3(0, 0, 1), 2.f);
            btVector3 v = r.getLinearVelocity();
            v.setX(0);
            v.setZ(kRunSpeed);
            if (grounded && (front || ahead)) v.setY(kJumpSpeed);
            r.setLinearVelocity(v);
        }
        world_.stepSimulation(kStep, 0);
        // Read the poses back, as a game would for its objects.
        for (size_t i = 0; i < runners_.size(); ++i) poses_[i] = runners_[i]->getWorldTransform();
    }

private:
    btVector3 Start(int i) const {
        return btVector3(-3.f + kTile * static_cast<float>(i % kLanes), 1.5f,
                         2.f + 6.f * static_cast<float>(i / kLanes));
    }
    bool Ray(const btVector3& from, const btVector3& dir, float length) {
        btVector3 to = from + dir * length;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        cb.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
        world_.rayTest(from, to, cb);
        return cb.hasHit();
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    float length_;
    btBoxShape boxShape_;
    btCapsuleShape capsule_;
    std::vector<std::unique_ptr<btRigidBody>> statics_, runners_;
    btAlignedObjectArray<btTransform> poses_;
};

void RaycastThroughBullet(benchmark::State& state, bool packed) {
    int boxes = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btBoxShape shape(btVector3(kTile / 2, 0.5f, kTile / 2));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const CourseBox& b : SpreadCourse(boxes)) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->getWorldTransform().setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
    world.updateAabbs();
    SettleTree(broadphase, dispatcher);
    RayStream rays(boxes, packed);
    size_t hits = 0;
    for (auto _ : state) {
        const CourseRay& r = rays.Next();
        btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * 2.f;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    for (auto& o : objects) world.removeCollisionObject(o.get());
}

void BM_RaycastClosest_RawBullet(benchmark::State& state) {
    RaycastThroughBullet(state, true);
}
BENCHMARK(BM_RaycastClosest_RawBullet)->Arg(100)->Arg(1000)->Arg(10000);
void BM_RaycastScattered_RawBullet(benchmark::State& state) {
    RaycastThroughBullet(state, false);
}
BENCHMARK(BM_RaycastScattered_RawBullet)->Arg(100)->Arg(1000)->Arg(10000);

// --- Course step ---------------------------------------------------------------------------

// The runner logic of RawCourse::Step, through the engine: transform reads, Physics::Raycast and
// Rigidbody velocity writes; wrapping at the course end moves the transform.
class BenchRunner : public engine::Component {
public:
    BenchRunner(int index, float courseLength) : index_(index), length_(courseLength) {}
    void Awake() override { body_ = gameObject().GetComponent<engine::Rigidbody>(); }
    void FixedUpdate() override {
        Vec3 p = transform().position();
        if (p.z > length_ - 4 || p.y < -10) {
            (p.y < -10 ? falls : laps)++;
            transform().SetPosition(Start(index_));
            body_->SetVelocity(Vec3(0.f));
            p = Start(index_);
        }
        int mask = 1 << kEnvironmentLayer;
        Vec3 foot = p - Vec3(0, kHeight / 2 - 0.05f, 0);
        Vec3 knee = foot + Vec3(0, 0.2f, 0);
        bool grounded = engine::Physics::Raycast(foot, Vec3(0, -1, 0), 0.35f, mask).has_value();
        bool front = engine::Physics::Raycast(knee, Vec3(0, 0, 1), 0.35f, mask).has_value();
        engine::Physics::Raycast(p + Vec3(0, 0.8f, 0), Vec3(0, 0, 1), 0.35f, mask);
        engine::Physics::Raycast(p, Vec3(-1, 0, 0), 0.35f, mask);
        engine::Physics::Raycast(p, Vec3(1, 0, 0), 0.35f, mask);
        bool ahead = engine::Physics::Raycast(knee, Vec3(0, 0, 1), 2.f, mask).has_value();
        Vec3 v = body_->velocity();
        v.x = 0;
        v.z = kRunSpeed;
        if (grounded && (front || ahead)) v.y = kJumpSpeed;
        body_->SetVelocity(v);
    }
    static Vec3 Start(int i) {
        return Vec3(-3.f + kTile * static_cast<float>(i % kLanes), 1.5f,
                    2.f + 6.f * static_cast<float>(i / kLanes));
    }

    int laps = 0, falls = 0;  // runs to the end of the course, falls off it

private:
    int index_;
    float length_;
    engine::Rigidbody* body_ = nullptr;
};

struct EngineCourse {
    EngineCourse(int boxes, int runnerCount) : e(StepPerFrame()) {
        BuildCourse(e, boxes);
        for (int i = 0; i < runnerCount; ++i) {
            engine::GameObject& r = e.CreateObject("runner");
            r.transform().SetPosition(BenchRunner::Start(i));
            r.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
            r.AddComponent<engine::CapsuleCollider>(Vec3(0.f), kRadius, kHeight);
            runners.push_back(&r.AddComponent<BenchRunner>(i, CourseLength(boxes)));
        }
        e.Tick();  // Awake and Start for everything
        world = &engine::PhysicsWorld::Of(e);
    }
    // One fixed step as the engine runs it: FixedUpdate of the runners, then the physics step
    // (the course's 1,000 colliders have no FixedUpdate of their own to speak of).
    void Step() {
        for (BenchRunner* r : runners) r->FixedUpdate();
        world->FixedStep(kStep);
    }
    engine::Engine e;
    std::vector<BenchRunner*> runners;
    engine::PhysicsWorld* world = nullptr;
};

// Warm-up: a lap and a half of the course (at most 6,000 steps, 720 m), so that every pair the
// runners meet has been met and Bullet's pools and arrays have reached their size.
int WarmupSteps(int boxes) {
    float lap = CourseLength(boxes) / (kRunSpeed * kStep);
    return std::min(6000, static_cast<int>(1.5f * lap));
}

// Laps and falls per 1,000 steps show that both versions run the same race.
void ReportRace(benchmark::State& state, int laps, int falls, int steps) {
    state.counters["laps_per_1k_steps"] = 1000.0 * laps / steps;
    state.counters["falls_per_1k_steps"] = 1000.0 * falls / steps;
}

// The grid: runners x static boxes. Static boxes that nobody moves cost the engine's step nothing,
// not even Bullet's walks over its objects, which raw Bullet pays for every box every step: the
// engine's column stays flat as the course grows.
void CourseGrid(benchmark::internal::Benchmark* b) {
    b->ArgNames({"runners", "boxes"});
    for (int boxes : {250, 1000, 4000, 16000})
        for (int runners : {1, 4, 8, 16, 32}) b->Args({runners, boxes});
}

void BM_CourseStep_Engine(benchmark::State& state) {
    int runners = static_cast<int>(state.range(0)), boxes = static_cast<int>(state.range(1));
    EngineCourse course(boxes, runners);
    int warmup = WarmupSteps(boxes);
    for (int i = 0; i < warmup; ++i) course.Step();
    AllocationMeter meter;
    for (auto _ : state) course.Step();
    meter.Report(state);
    int laps = 0, falls = 0;
    for (BenchRunner* r : course.runners) laps += r->laps, falls += r->falls;
    ReportRace(state, laps, falls, warmup + static_cast<int>(state.iterations()));
}
BENCHMARK(BM_CourseStep_Engine)->Apply(CourseGrid);

void BM_CourseStep_RawBullet(benchmark::State& state) {
    int runners = static_cast<int>(state.range(0)), boxes = static_cast<int>(state.range(1));
    RawCourse course(boxes, runners);
    int warmup = WarmupSteps(boxes);
    for (int i = 0; i < warmup; ++i) course.Step();
    AllocationMeter meter;
    for (auto _ : state) course.Step();
    meter.Report(state);
    ReportRace(state, course.laps, course.falls, warmup + static_cast<int>(state.iterations()));
}
BENCHMARK(BM_CourseStep_RawBullet)->Apply(CourseGrid);

// The whole engine frame around the same step (FixedUpdate over every component, Update,
// LateUpdate, OnGUI, routines): what the game pays, beyond the physics layer.
void BM_CourseFrame_Engine(benchmark::State& state) {
    EngineCourse course(1000, kRunners);
    for (int i = 0; i < WarmupSteps(1000); ++i) course.e.Tick();
    AllocationMeter meter;
    for (auto _ : state) course.e.Tick();
    meter.Report(state);
}
BENCHMARK(BM_CourseFrame_Engine);

}  // namespace

BENCHMARK_MAIN();
