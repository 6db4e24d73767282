// A phone's frame budget: one frame of a rooftop level at a 20:9 phone's 2400×1080, drawn offscreen
// on the ES 3.0 context a phone gives (SDL_VIDEODRIVER=offscreen when unset), against 16.7 ms.
//   Simulation:  one engine frame of the race under way, without drawing (physics, runners, UI)
//   Collect:     gathering the DrawList from the models (CPU)
//   Submit:      Collect + issuing the GL commands (the renderer's CPU per frame)
//   FullFrame:   Submit + glFinish; on Mesa's llvmpipe the rasterising is the CPU's too, so this
//                is not a phone GPU's figure
// The argument is the level (1-10); a level with nothing built is skipped.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlWindow.h"
#include "engine/present/Renderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCollector.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"

namespace {

using namespace engine;

constexpr int kWidth = 2400, kHeight = 1080;

struct Level {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    std::unique_ptr<SceneCollector> collector;
    DrawList list;
    size_t renderers = 0;

    explicit Level(int level, bool draw) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::SetConsole(false);
        engine = std::make_unique<Engine>();
        Engine& e = *engine;
        e.application().screenWidth = kWidth;
        e.application().screenHeight = kHeight;
        if (draw) {
            WindowOptions wo;
            wo.width = kWidth;
            wo.height = kHeight;
            wo.hidden = true;
            wo.gles = true;
            window = SdlWindow::Open(wo);
            if (!window) return;
            auto system = RenderSystem::Create(e, *window);
            if (!system) return;
            render = system.get();
            render->SetDrawing(false);
            e.AddSystem(std::move(system));
            collector = std::make_unique<SceneCollector>(render->renderer().textures());
        }
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
        e.LoadSceneImmediate(play::scenes::LevelScene(level));
        e.RunFrames(120);  // past the scene's start-up
        // The race under way, as a player sees most frames: start pressed, runners out on the roofs.
        if (play::UIManager* ui = play::UIManager::Instance) {
            ui->StartGamePressed();
            ui->StartGame();
        }
        e.RunFrames(240);
        renderers = e.FindObjectsOfType<MeshRenderer>().size();
    }
    RenderStats Frame(bool finish) {
        collector->Collect(*engine, kWidth, kHeight, list);
        RenderStats stats = render->renderer().Render(list, kWidth, kHeight);
        if (finish) glFinish();
        return stats;
    }
};

void Report(benchmark::State& state, const Level& l, const RenderStats& s) {
    state.counters["renderers"] = static_cast<double>(l.renderers);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["budget_ms"] = 1000.0 / 60.0;
}

void BM_Simulation(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)), false);
    if (l.renderers == 0) return state.SkipWithError("nothing built for this level");
    for (auto _ : state) l.engine->Tick();
    state.counters["renderers"] = static_cast<double>(l.renderers);
}

void BM_Collect(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)), true);
    if (!l.render) return state.SkipWithError("no OpenGL ES context offscreen");
    if (l.renderers == 0) return state.SkipWithError("nothing built for this level");
    RenderStats stats = l.Frame(true);
    for (auto _ : state) l.collector->Collect(*l.engine, kWidth, kHeight, l.list);
    Report(state, l, stats);
}

void BM_Submit(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)), true);
    if (!l.render) return state.SkipWithError("no OpenGL ES context offscreen");
    if (l.renderers == 0) return state.SkipWithError("nothing built for this level");
    RenderStats stats = l.Frame(true);
    for (auto _ : state) {
        stats = l.Frame(false);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, l, stats);
}

void BM_FullFrame(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)), true);
    if (!l.render) return state.SkipWithError("no OpenGL ES context offscreen");
    if (l.renderers == 0) return state.SkipWithError("nothing built for this level");
    RenderStats stats;
    for (auto _ : state) stats = l.Frame(true);
    Report(state, l, stats);
}

BENCHMARK(BM_Simulation)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
