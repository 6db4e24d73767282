// Rays go through the static ray tree while Bullet's fixed tree holds no bodies, and skip Bullet's
// dynamic tree when no body is on a layer they look for. Whichever trees a ray walks, the answer
// is the nearest exact hit over every collider it may see.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/detail/ExactRay.h"

namespace {

using engine::Vec3;
using namespace physics_test;

constexpr int kLevel = 8, kOther = 9;

float Uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// The boxes as the exact test sees them, one by one: the nearest of their hits is the answer.
struct EveryBox {
    struct Box {
        Vec3 at, half;
        engine::Quat rotation;
        int layer;
    };
    std::vector<Box> boxes;
    std::optional<float> Nearest(Vec3 from, Vec3 dir, float reach, int mask) const {
        std::optional<float> best;
        Vec3 unit = glm::normalize(dir);
        for (const Box& b : boxes) {
            if (!((1 << b.layer) & mask)) continue;
            engine::Quat toLocal = glm::inverse(b.rotation);
            Vec3 o = toLocal * (from - b.at), d = toLocal * unit;
            engine::physics_detail::LocalRayHit hit;
            if (engine::physics_detail::RayBox(btVector3(o.x, o.y, o.z), btVector3(d.x, d.y, d.z),
                                               btVector3(b.half.x, b.half.y, b.half.z), reach,
                                               engine::Physics::kSurfaceSkin, hit) &&
                (!best || hit.t < *best))
                best = hit.t;
        }
        return best;
    }
};

TEST(RayTreesTest, RandomRaysFindTheNearestHitAmongStaticsAndBodies) {
    // Sparse, most rays pass between the boxes; dense, a ray crosses many boxes and the walk must
    // still end at the nearest one while it skips those behind a hit.
    struct Case {
        const char* what;
        int boxes;
        float spread, biggest;
    } cases[] = {
        {"sparse", 60, 20, 6},
        {"dense", 400, 8, 2},
    };
    for (const Case& c : cases) {
        std::mt19937 rng(7);
        engine::Engine e{StepPerFrame()};
        EveryBox every;
        for (int i = 0; i < c.boxes; ++i) {
            Vec3 at(Uniform(rng, -c.spread, c.spread), Uniform(rng, -5, 5),
                    Uniform(rng, -c.spread, c.spread));
            Vec3 size(Uniform(rng, 0.2f, c.biggest), Uniform(rng, 0.2f, 3), Uniform(rng, 0.2f, c.biggest));
            engine::Quat rotation = engine::math::Euler(0, Uniform(rng, 0, 90), 0);
            int layer = i % 3 == 0 ? kOther : kLevel;
            engine::GameObject& box = MakeBox(e, "box", at, size, rotation);
            box.layer = layer;
            if (i % 5 == 0)
                box.AddComponent<engine::Rigidbody>().SetIsKinematic(true);  // a body (overlaps push nothing)
            every.boxes.push_back({at, size * 0.5f, rotation, layer});
        }
        e.RunFrames(3);
        int hits = 0;
        for (int i = 0; i < 300; ++i) {
            float outer = c.spread + 5;
            Vec3 from(Uniform(rng, -outer, outer), Uniform(rng, -6, 6), Uniform(rng, -outer, outer));
            Vec3 dir(Uniform(rng, -1, 1), Uniform(rng, -0.5f, 0.5f), Uniform(rng, -1, 1));
            float reach = Uniform(rng, 1, 60);
            for (int mask : {1 << kLevel, 1 << kOther, (1 << kLevel) | (1 << kOther)}) {
                auto hit = engine::Physics::Raycast(from, dir, reach, mask);
                auto expected = every.Nearest(from, dir, reach, mask);
                ASSERT_EQ(hit.has_value(), expected.has_value())
                    << c.what << " ray " << i << " mask " << mask;
                if (hit) {
                    EXPECT_NEAR(hit->distance, *expected, 1e-4f)
                        << c.what << " ray " << i << " mask " << mask;
                    ++hits;
                }
            }
        }
        EXPECT_GT(hits, 100) << c.what;
    }
}

// A floor, with a crate falling onto it and a box above: every case casts down onto the crate.
struct Scene {
    engine::Engine e{StepPerFrame()};
    engine::GameObject& floor = MakeBox(e, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    engine::GameObject& crate = MakeBox(e, "crate", Vec3(0, 2, 0), Vec3(1, 1, 1));
    engine::Rigidbody& body = crate.AddComponent<engine::Rigidbody>();
    std::optional<engine::RaycastHit> Down() {
        return engine::Physics::Raycast(Vec3(0.2f, 5, 0.1f), Vec3(0, -1, 0), 20.f, engine::kAllLayers);
    }
};

TEST(RayTreesTest, BodiesAreHitInEitherTree) {
    struct Case {
        const char* what;
        float sleepThreshold;
        int frames;
    } cases[] = {
        {"falling (in Bullet's dynamic tree)", 0.f, 20},
        {"at rest and awake", 0.f, 200},
        {"asleep long enough to be moved into Bullet's fixed tree", 0.05f, 200},
    };
    for (const Case& c : cases) {
        Scene s;
        s.body.SetSleepThreshold(c.sleepThreshold);
        s.e.RunFrames(c.frames);
        auto hit = s.Down();
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(&hit->collider->gameObject(), &s.crate) << c.what;
        EXPECT_NEAR(hit->distance, 5.f - (s.crate.transform().position().y + 0.5f), 1e-4f) << c.what;
    }
}

TEST(RayTreesTest, StaticsThatComeMoveOrGoAreSeenByTheNextRay) {
    Scene s;
    s.crate.SetActive(false);
    engine::GameObject& shelf = MakeBox(s.e, "shelf", Vec3(0, 3, 0), Vec3(2, 0.2f, 2));
    auto hit = s.Down();  // no step between: added
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &shelf);
    s.e.RunFrames(3);
    auto downAt = [&](float x) {
        return engine::Physics::Raycast(Vec3(x, 5, 0.1f), Vec3(0, -1, 0), 20.f, engine::kAllLayers);
    };
    shelf.transform().SetPosition(Vec3(40, 4, 0));
    s.e.Tick();
    hit = downAt(40.2f);
    ASSERT_TRUE(hit) << "moved";
    EXPECT_EQ(&hit->collider->gameObject(), &shelf) << "moved";
    EXPECT_NEAR(hit->distance, 0.9f, 1e-4f) << "moved";
    shelf.transform().SetLocalScale(Vec3(4, 1, 1));  // now 8 m wide
    s.e.Tick();
    hit = downAt(43.5f);
    ASSERT_TRUE(hit) << "grown";
    EXPECT_EQ(&hit->collider->gameObject(), &shelf) << "grown";
    shelf.SetActive(false);
    hit = s.Down();
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &s.floor) << "gone";
}

TEST(RayTreesTest, OfTwoStaticsHitAtTheSameDistanceTheOneAddedFirstIsReported) {
    for (bool reversed : {false, true}) {
        engine::Engine e{StepPerFrame()};
        // Two boxes whose tops are the same plane; the ray comes down where both are.
        engine::GameObject* first = &MakeBox(e, "first", Vec3(reversed ? 1.f : -1.f, 0, 0), Vec3(4, 1, 1));
        MakeBox(e, "second", Vec3(reversed ? -1.f : 1.f, 0, 0), Vec3(4, 1, 1));
        e.RunFrames(3);
        auto hit = engine::Physics::Raycast(Vec3(0, 3, 0), Vec3(0, -1, 0), 10.f, engine::kAllLayers);
        ASSERT_TRUE(hit);
        EXPECT_FLOAT_EQ(hit->distance, 2.5f);
        EXPECT_EQ(&hit->collider->gameObject(), first) << (reversed ? "reversed" : "in order");
    }
}

}  // namespace
