/*
 * Runs the scene and UI renderers in turn, handing both the same texture cache and the same frame
 * statistics.
 */
#include "engine/render/GlRenderer.h"

namespace engine {

bool GlRenderer::Init() {
    return scene_.Init() && ui_.Init();
}

RenderStats GlRenderer::Render(const DrawList& list, int width, int height) {
    RenderStats stats;
    scene_.Draw(list, textures_, width, height, stats);
    ui_.Draw(list, textures_, width, height, stats);
    return stats;
}

}  // namespace engine
