// CPU cost of the renderer per frame: a rooftop of N static boxes, 8 characters and a full HUD,
// drawn offscreen at 1280×720 (SDL_VIDEODRIVER=offscreen is set here when unset). Reports the
// draw calls, and how many of them are static geometry, as counters.
//   Collect:      gathering the DrawList from the models (pure CPU)
//   Submit:       Collect + issuing the GL commands (the renderer's CPU time per frame)
//   FullFrame:    Submit + glFinish (includes Mesa's software rasterisation where there is no GPU)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "content/ContentTextures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlWindow.h"
#include "engine/present/Canvas.h"
#include "engine/present/Image.h"
#include "engine/present/Light.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Renderer.h"
#include "engine/present/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterBuilder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/TextureLibrary.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;

// Members are destroyed in reverse order, so the collector goes before the renderer whose textures
// it was built with, and the window goes last. When the window fails to open, the constructor
// stops early and leaves the engine, renderer and collector null, so a benchmark has to test
// window before it calls Frame.
struct Fixture {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<SceneCollector> collector;
    DrawList list;

    explicit Fixture(int boxes) {
        // Must run before the window opens, because SDL picks its video driver when it
        // initialises. The last argument, 0, leaves a driver already named in the environment in
        // place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::SetConsole(false);
        window = SdlWindow::Open({kWidth, kHeight, false, true, false});
        if (!window) return;
        engine = std::make_unique<Engine>();
        Engine& e = *engine;
        e.application().screenWidth = kWidth;
        e.application().screenHeight = kHeight;
        content::RegisterTextures(e);
        // The renderer has to exist before the collector, which is handed the renderer's texture
        // store below.
        renderer = std::make_unique<GlRenderer>();
        renderer->Init();
        renderer->textures().SetLibrary(&TextureLibrary::Of(e));
        collector = std::make_unique<SceneCollector>(renderer->textures());

        GameObject& cam = e.CreateObject("camera");
        cam.AddComponent<Camera>();
        cam.transform().SetPosition({0.f, 12.f, -20.f});
        cam.transform().LookAt(Vec3(0.f, 0.f, 40.f));
        e.CreateObject("sun").AddComponent<Light>().transform().SetEulerAngles({50.f, 30.f, 0.f});
        auto material = std::make_shared<Material>();
        material->color = {0.7f, 0.7f, 0.75f, 1.f};
        auto textured = std::make_shared<Material>();
        textured->texture = "concrete";
        // Finds the smallest square grid that holds all the boxes: 2000 gives side 45 (44 × 44 is
        // only 1936) and 20000 gives 142.
        int side = 1;
        while (side * side < boxes) ++side;
        for (int i = 0; i < boxes; ++i) {
            GameObject& o = e.CreateObject("box");
            // Centres the grid roughly on x = 0 and lets it run away from the camera along z. With
            // side 45, x goes from -33.75 to 32.25 and z from 0 to 66, while the height cycles
            // through seven steps from 0 to 1.8.
            o.transform().SetPosition({static_cast<float>(i % side) * 1.5f - side * 0.75f,
                                       static_cast<float>(i % 7) * 0.3f,
                                       static_cast<float>(i / side) * 1.5f});
            auto& r = o.AddComponent<MeshRenderer>();
            r.isStatic = true;
            // The boxes share just two materials. Indices divisible by 3 get the textured one, so
            // 2000 boxes split into 667 textured and 1333 plain.
            r.sharedMaterial = i % 3 ? material : textured;
        }
        for (int i = 0; i < 8; ++i)
            BuildCharacter(e, i * 2).transform().SetPosition({static_cast<float>(i) - 4.f, 2.5f, 2.f});

        // A full HUD: a dozen panels, bars and a radial gauge, and a dozen texts.
        GameObject& canvas = e.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < 12; ++i) {
            GameObject& o = e.CreateObject("hud", &canvas.transform());
            auto& rt = o.AddComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 0.f};
            rt.anchoredPosition = {40.f + 150.f * static_cast<float>(i),
                                   40.f + 70.f * static_cast<float>(i % 4)};
            rt.sizeDelta = {140.f, 60.f};
            auto& image = o.AddComponent<Image>();
            image.sprite.name = i % 2 ? "panel_rounded" : "circle";
            // The sprite alternates by i % 2 and the fill by i % 3, so the twelve panels cover all
            // six combinations twice.
            image.fillMethod = i % 3 == 0   ? FillMethod::Radial360
                               : i % 3 == 1 ? FillMethod::Horizontal
                                            : FillMethod::None;
            image.SetFillAmount(0.6f);
            GameObject& label = e.CreateObject("text", &canvas.transform());
            auto& lrt = label.AddComponent<RectTransform>();
            lrt.anchorMin = lrt.anchorMax = lrt.pivot = {0.f, 0.f};
            lrt.anchoredPosition = {40.f + 150.f * static_cast<float>(i), 900.f};
            lrt.sizeDelta = {300.f, 80.f};
            auto& text = label.AddComponent<Text>();
            text.text = i % 2 ? "Gold 12345" : "1st  Level 7";
            text.fontSize = 40;
        }
        // Runs the finished scene for two frames before anything is measured. The benchmark loops
        // never advance the engine afterwards, so their iterations work on the same scene.
        e.RunFrames(2);
    }
    // Needs a fixture whose window opened. With finish false it returns once the commands are
    // issued, and the GPU or software rasteriser may still be working on them; with true it waits
    // until they are done.
    RenderStats Frame(bool finish) {
        collector->Collect(*engine, kWidth, kHeight, list);
        RenderStats stats = renderer->Render(list, kWidth, kHeight);
        if (finish) glFinish();
        return stats;
    }
};

// The counters carry no flags, so they show the figures of the one frame passed in, not a rate or
// an average over the iterations.
void Report(benchmark::State& state, const RenderStats& s) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["staticDrawCalls"] = s.staticDrawCalls;
    state.counters["instances"] = static_cast<double>(s.instances);
}

void BM_Collect(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    if (!f.window) return state.SkipWithError("no OpenGL context offscreen");
    // Collect alone yields no render statistics, so one untimed frame supplies them. The loop
    // below then repeats only the gathering, into the same list.
    RenderStats stats = f.Frame(true);
    for (auto _ : state) f.collector->Collect(*f.engine, kWidth, kHeight, f.list);
    Report(state, stats);
}

void BM_Submit(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    if (!f.window) return state.SkipWithError("no OpenGL context offscreen");
    // Draws one finished frame before timing starts, which keeps work done only on a first draw
    // out of the measured loop.
    RenderStats stats = f.Frame(true);
    for (auto _ : state) {
        stats = f.Frame(false);
        // Keep the driver's queue from growing without bound, outside the measured part.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, stats);
}

void BM_FullFrame(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    if (!f.window) return state.SkipWithError("no OpenGL context offscreen");
    RenderStats stats;
    // Each iteration waits for its own frame, so the driver's queue is emptied every time and
    // needs no paused section as in BM_Submit.
    for (auto _ : state) stats = f.Frame(true);
    Report(state, stats);
}

// The argument is the number of boxes, read back through state.range(0); the tenfold step shows
// how the cost grows with the scene.
BENCHMARK(BM_Collect)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
