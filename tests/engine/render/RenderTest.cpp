/*
 * Renders small scenes offscreen through the real render path and checks the outcome in two ways:
 * by the colours of captured pixels and by the renderer's draw statistics. Each test gets a fresh
 * engine with its own RenderSystem, while the window is shared by the whole binary. A test builds
 * its scene with the fixture's helpers, ticks the engine to draw it, then reads the captured image
 * or the statistics of the last frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlWindow.h"
#include "engine/present/Canvas.h"
#include "engine/present/Image.h"
#include "engine/present/Light.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Renderer.h"
#include "engine/present/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterBuilder.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// The window size, and so the size of a captured frame. Both sides are a third of 1920×1080, which
// keeps the UI arithmetic below simple.
constexpr int kWidth = 640, kHeight = 360;

struct Rgb {
    int r, g, b;
};

// One offscreen window (SDL_VIDEODRIVER=offscreen; Mesa gives a real GL context without a
// display) for the whole binary. It is never closed: closing unloads the GL driver, whose own
// start-up allocations would then show up as leaks under LeakSanitizer.
SdlWindow* SharedWindow() {
    static SdlWindow* window = [] {
        // The final 0 keeps a driver already set in the environment. The variable must be set
        // before the window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The static is initialised once, so a failed open leaves null for every later call, and
        // SetUp then fails on it instead of trying again.
        return SdlWindow::Open({kWidth, kHeight, false, true, false}).release();
    }();
    return window;
}

struct RenderTest : ::testing::Test {
    SdlWindow* window = nullptr;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "node has no GL context for an offscreen window";
#endif
        window = SharedWindow();
        ASSERT_NE(window, nullptr) << "no OpenGL 3.3 context offscreen";
        engine = std::make_unique<Engine>();
        auto system = RenderSystem::Create(*engine, *window);
        ASSERT_NE(system, nullptr);
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty. The
        // engine owns the system from then on, so render is valid only as long as the engine.
        render = system.get();
        engine->AddSystem(std::move(system));
    }
    void TearDown() override {
        // Destroys the engine and its render system while the shared window is still open, so the
        // next test can create new ones on it.
        engine.reset();
    }

    MeshRenderer& Box(Vec3 centre, Vec3 size, Color color, bool isStatic = true) {
        GameObject& o = engine->CreateObject("box");
        o.transform().SetPosition(centre);
        o.transform().SetLocalScale(size);
        auto& r = o.AddComponent<MeshRenderer>();
        r.isStatic = isStatic;
        // Each box gets a Material object of its own, so colouring one cannot change another.
        r.sharedMaterial = std::make_shared<Material>();
        r.sharedMaterial->color = color;
        return r;
    }
    void CameraAt(Vec3 position, Vec3 target, Color top, Color horizon) {
        GameObject& o = engine->CreateObject("camera");
        o.tag = "MainCamera";
        auto& camera = o.AddComponent<Camera>();
        camera.skyTop = top;
        camera.skyHorizon = horizon;
        o.transform().SetPosition(position);
        // The direction depends on where the camera stands, so LookAt has to follow SetPosition.
        o.transform().LookAt(target);
    }
    RectTransform& UiRect(GameObject& canvas, Vec2 min, Vec2 size) {
        GameObject& o = engine->CreateObject("ui", &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        // With both anchors and the pivot at the parent's bottom-left corner, anchoredPosition is
        // the rectangle's minimum corner and sizeDelta its full size.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 0.f};
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        return rt;
    }
    const FrameImage& Capture() {
        // The request has to come before the tick, since that tick draws the frame to be kept.
        render->CaptureNextFrame();
        engine->Tick();
        EXPECT_TRUE(render->capturedFrame().has_value());
        return *render->capturedFrame();
    }
    static Rgb At(const FrameImage& image, int x, int yFromBottom) {
        // Image rows count from the top while UI rectangles count from the bottom: in a 360-row
        // image, yFromBottom 4 is row 355.
        const uint8_t* p = image.At(x, image.height - 1 - yFromBottom);
        return {p[0], p[1], p[2]};
    }
};

TEST_F(RenderTest, SceneAndUiLandWhereTheyShould) {
    // Deep blue sky, a green roof stretching away, a box and a runner on it.
    CameraAt({0.f, 2.f, -6.f}, {0.f, 1.f, 4.f}, {0.1f, 0.2f, 0.9f, 1.f}, {0.3f, 0.4f, 0.95f, 1.f});
    engine->CreateObject("sun").AddComponent<Light>();
    engine->FindObjectOfType<Light>()->transform().SetEulerAngles({50.f, 20.f, 0.f});
    // The top face lies at y = 0 and reaches from z = -10 to 50, so it passes under the camera at
    // z = -6 and fills the bottom rows sampled below.
    Box({0.f, -0.5f, 20.f}, {60.f, 1.f, 60.f}, {0.2f, 0.75f, 0.2f, 1.f});
    Box({2.5f, 0.5f, 3.f}, {1.f, 1.f, 1.f}, {0.9f, 0.2f, 0.2f, 1.f});
    BuildCharacter(*engine, 3).transform().SetPosition({-1.f, 0.f, 2.f});

    GameObject& canvas = engine->CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    // The canvas scales 1920×1080 units to 640×360 pixels: a third.
    auto& text = UiRect(canvas, {60.f, 840.f}, {900.f, 180.f}).gameObject().AddComponent<Text>();
    text.text = "SCORE 12345";
    text.fontSize = 120;
    text.color = {1.f, 1.f, 1.f, 1.f};
    text.alignment = TextAnchor::MiddleLeft;
    RectTransform& barRect = UiRect(canvas, {1200.f, 60.f}, {600.f, 120.f});
    auto& bar = barRect.gameObject().AddComponent<Image>();
    bar.color = {1.f, 0.f, 1.f, 1.f};
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.5f);

    engine->RunFrames(3);
    const FrameImage& image = Capture();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    // Sky at the top (blue well above red and green), roof at the bottom (green ahead).
    for (int x : {20, 320, 620}) {
        Rgb sky = At(image, x, kHeight - 4);
        EXPECT_GT(sky.b, sky.r + 80) << "x " << x;
        EXPECT_GT(sky.b, sky.g + 60) << "x " << x;
        Rgb ground = At(image, x, 4);
        EXPECT_GT(ground.g, ground.r + 40) << "x " << x;
        EXPECT_GT(ground.g, ground.b + 40) << "x " << x;
    }

    // The text's box holds white glyph pixels; the sky there holds none.
    Rect textBox = text.rectTransform()->GetWorldRect();
    // The box is about 300×60 pixels from (20, 280). White needs all three channels above 230,
    // which the blue sky behind it does not reach.
    int white = 0;
    for (int y = static_cast<int>(textBox.y); y < static_cast<int>(textBox.y + textBox.height); ++y)
        for (int x = static_cast<int>(textBox.x); x < static_cast<int>(textBox.x + textBox.width); ++x) {
            Rgb p = At(image, x, y);
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(white, 300);

    // Half the bar is magenta, from the left.
    Rect r = barRect.GetWorldRect();
    int magenta = 0, total = 0, leftMagenta = 0, rightMagenta = 0;
    // The bar covers about 200×40 pixels from (400, 20). Leaving out its border pixels keeps
    // blended or rounded edges from upsetting the exact zero expected on the right.
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y)
        for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x) {
            Rgb p = At(image, x, y);
            bool m = p.r > 230 && p.b > 230 && p.g < 40;
            magenta += m;
            ++total;
            (x < r.x + r.width * 0.5f ? leftMagenta : rightMagenta) += m;
        }
    EXPECT_NEAR(static_cast<double>(magenta) / total, 0.5, 0.05);
    EXPECT_EQ(rightMagenta, 0);
    EXPECT_GT(leftMagenta, total * 0.45);

    // A character is drawn from its parts: instanced per mesh kind, not per part.
    EXPECT_LE(render->lastStats().drawCalls, 12);
}

TEST_F(RenderTest, StaticGeometryDrawCallsDoNotGrowWithTheBoxes) {
    CameraAt({0.f, 20.f, -30.f}, {0.f, 0.f, 20.f}, {0.2f, 0.4f, 0.9f, 1.f}, {0.7f, 0.8f, 0.9f, 1.f});
    auto drawWith = [&](int boxes) {
        // Boxes from earlier calls stay in the scene, so the second call brings the total to 100 +
        // 2400 = 2500. Rows hold 50 boxes two units apart: i = 51 lands at x = -48, z = 2.
        for (int i = 0; i < boxes; ++i)
            Box({static_cast<float>(i % 50) * 2.f - 50.f, 0.f, static_cast<float>(i / 50) * 2.f}, Vec3(1.f),
                {0.5f, 0.5f, 0.6f, 1.f});
        engine->Tick();
        return render->lastStats();
    };
    RenderStats few = drawWith(100);
    RenderStats many = drawWith(2400);
    // One call covers all 100 boxes although each has its own Material object, so a separate
    // material does not split the static batch.
    EXPECT_EQ(few.staticDrawCalls, 1);
    EXPECT_EQ(many.staticDrawCalls, few.staticDrawCalls);
    EXPECT_EQ(many.instances, 2500u);
    // A moved static box is seen: the static set is rebuilt.
    engine->FindObjectOfType<MeshRenderer>()->transform().SetPosition({0.f, 5.f, 0.f});
    // Read after the move but before the next tick, so this is still the version of the old set.
    // Two ticks follow, and only the first may raise it.
    uint64_t version = render->drawList().staticVersion;
    engine->Tick();
    EXPECT_NE(render->drawList().staticVersion, version);
    engine->Tick();
    EXPECT_EQ(render->drawList().staticVersion, version + 1) << "an unchanged static set is not rebuilt";
}

}  // namespace
