/*
 * Runs one frame from scene to screen: the collector fills list_, the renderer draws it and
 * returns the counts, a requested capture is read back, and the window swaps. The collector is
 * built from the renderer's texture cache, so renderer_ must be declared before it. Create()
 * returns an object only once the GL side has started.
 */
#include "engine/render/RenderSystem.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine, SdlWindow& window)
    : engine_(engine), window_(window), collector_(renderer_.textures()) {}

std::unique_ptr<RenderSystem> RenderSystem::Create(Engine& engine, SdlWindow& window) {
    std::unique_ptr<RenderSystem> system(new RenderSystem(engine, window));
    if (!system->renderer_.Init()) {
        Log::Error("the renderer does not start on {}; nothing is drawn", window.glRenderer());
        return nullptr;
    }
    system->renderer_.textures().SetLibrary(&TextureLibrary::Of(engine));
    engine.application().screenWidth = window.drawableWidth();
    engine.application().screenHeight = window.drawableHeight();
    return system;
}

void RenderSystem::CaptureNextFrame(std::string pngPath) {
    captureRequested_ = true;
    capturePath_ = std::move(pngPath);
}

void RenderSystem::Render() {
    // A pending capture is drawn even with drawing off, and one that meets a minimised window
    // waits for a later frame.
    if (!drawing_ && !captureRequested_) return;
    int width = window_.drawableWidth(), height = window_.drawableHeight();
    if (width <= 0 || height <= 0) return;  // minimised
    engine_.application().screenWidth = width;
    engine_.application().screenHeight = height;
    // stats_ still holds the previous frame's draw count here.
    if (pacer_)
        collector_.SetOverlay(fmt::format("{:.1f} ms  (worst {:.1f})  cpu {:.1f} ms  {} draws",
                                          pacer_->averageFrameMs(), pacer_->worstFrameMs(),
                                          pacer_->averageCpuMs(), stats_.drawCalls));
    collector_.Collect(engine_, width, height, list_);
    stats_ = renderer_.Render(list_, width, height);
    // Read before Swap(), after which the back buffer's content is undefined.
    if (captureRequested_) {
        captureRequested_ = false;
        captured_ = ReadFramebuffer(width, height);
        if (!capturePath_.empty() && !WritePng(*captured_, capturePath_)) captureFailed_ = true;
    }
    window_.Swap();
}

}  // namespace engine
