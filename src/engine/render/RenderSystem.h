#pragma once
// Frame step 6 of a windowed (or offscreen) run: gathers the scene's models into a DrawList,
// draws it with OpenGL into the window, optionally keeps the frame as an image or a PNG, and
// swaps. Keeps the application's screen size equal to the window's drawable size.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/Screenshot.h"

namespace engine {

class SdlWindow;
class FramePacer;

class RenderSystem : public EngineSystem {
public:
    // nullptr (and a log line) when the renderer cannot start on this context.
    static std::unique_ptr<RenderSystem> Create(Engine& engine, SdlWindow& window);

    void Render() override;

    // The next drawn frame is kept (CapturedFrame) and, with a path, written as PNG.
    void CaptureNextFrame(std::string pngPath = {});
    const std::optional<FrameImage>& capturedFrame() const { return captured_; }
    bool captureFailed() const { return captureFailed_; }
    // Shows a small frame-time overlay fed by the pacer.
    void ShowFrameTimes(const FramePacer* pacer) { pacer_ = pacer; }
    // Off: frames are not drawn (a screenshot run draws only its last frame).
    void SetDrawing(bool drawing) { drawing_ = drawing; }

    const RenderStats& lastStats() const { return stats_; }
    const DrawList& drawList() const { return list_; }
    GlRenderer& renderer() { return renderer_; }

private:
    RenderSystem(Engine& engine, SdlWindow& window);
    Engine& engine_;
    SdlWindow& window_;
    GlRenderer renderer_;
    SceneCollector collector_;
    DrawList list_;
    RenderStats stats_;
    bool captureRequested_ = false, captureFailed_ = false, drawing_ = true;
    std::string capturePath_;
    std::optional<FrameImage> captured_;
    const FramePacer* pacer_ = nullptr;
};

}  // namespace engine
