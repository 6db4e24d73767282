/*
 * Checks which points a TrailRenderer records as its object moves, and how a MeshRenderer's own
 * material parts from a shared one. The trail tests place the object before each tick, since
 * sampling happens during the frame. The material test runs no frame, because the copy is made on
 * access.
 */
#include "engine/present/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/present/Renderer.h"

using namespace engine;

namespace {

TEST(TrailRendererTest, SamplesWhileEmittingAgesOutAndClearsWhenHidden) {
    Engine engine;
    GameObject& hand = engine.CreateObject("hand");
    auto& trail = hand.AddComponent<TrailRenderer>();
    trail.time = 0.25f;
    trail.minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        // With a minimum distance of 0.5, points fall at z = 0, 0.6, 1.2, 1.8 and 2.4, so ten
        // frames give at most five, within the bounds below.
        hand.transform().SetPosition({0.f, 0.f, i * 0.3f});  // 0.3 per frame: every other frame a point
        engine.Tick();
    }
    ASSERT_GT(trail.positionCount(), 3);
    EXPECT_LE(trail.positionCount(), 6);
    for (int i = 1; i < trail.positionCount(); ++i)
        EXPECT_GE(math::Distance(trail.points()[i].position, trail.points()[i - 1].position), 0.5f);

    trail.emitting = false;
    engine.RunSeconds(0.3f);
    EXPECT_EQ(trail.positionCount(), 0);  // every point outlived its 0.25 s

    trail.emitting = true;
    engine.Tick();
    EXPECT_EQ(trail.positionCount(), 1);
    // No tick runs between hiding and the count below, so the clearing must come from the
    // activation change itself and not from ageing.
    hand.SetActive(false);
    hand.transform().SetPosition({0.f, 0.f, 50.f});
    hand.SetActive(true);
    EXPECT_EQ(trail.positionCount(), 0);  // no streak back to where it was hidden
}

TEST(TrailRendererTest, UnseenFramesSampleNothing) {
    EngineOptions options;
    options.framesUnseen = true;
    Engine engine(options);
    GameObject& hand = engine.CreateObject("hand");
    auto& trail = hand.AddComponent<TrailRenderer>();
    for (int i = 0; i < 10; ++i) {
        hand.transform().SetPosition({0.f, 0.f, i * 1.f});
        engine.Tick();
    }
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST(RendererTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    Engine engine;
    auto shared = std::make_shared<Material>();
    shared->texture = "roof";
    auto& a = engine.CreateObject("belt").AddComponent<MeshRenderer>();
    auto& b = engine.CreateObject("wall").AddComponent<MeshRenderer>();
    a.sharedMaterial = b.sharedMaterial = shared;

    Vec2 offset = a.material().GetTextureOffset(Material::kBaseMap);
    a.material().SetTextureOffset(Material::kBaseMap, offset + Vec2(0.01f, 0.f));
    // The second step reads and writes through material() again, so the sum reaches 0.02 only if
    // repeated calls return the same copy and "_BaseMap" names the same entry as kBaseMap.
    a.material().SetTextureOffset(Material::kBaseMap,
                                  a.material().GetTextureOffset("_BaseMap") + Vec2(0.01f, 0.f));
    EXPECT_NEAR(a.material().mainTextureOffset().x, 0.02f, 1e-6f);
    EXPECT_EQ(a.material().texture, "roof");
    EXPECT_EQ(b.sharedMaterial->mainTextureOffset(), Vec2(0.f));
    EXPECT_NE(a.sharedMaterial, shared);
    EXPECT_EQ(a.material().GetTextureScale("_DetailMap"), Vec2(1.f));
}

}  // namespace
