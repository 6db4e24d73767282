/*
 * Runs the scene pass, then the UI pass, over one DrawList; both share one RenderStats.
 */
#include "engine/render/Renderer.h"

namespace engine {

bool Renderer::Init() {
    return scene_.Init() && ui_.Init();
}

RenderStats Renderer::Render(const DrawList& list, int width, int height) {
    RenderStats stats;
    scene_.Draw(list, textures_, width, height, stats);
    ui_.Draw(list, width, height, stats);
    return stats;
}

}  // namespace engine
