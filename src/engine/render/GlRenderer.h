#pragma once
// The GL renderer: the 3D scene, then the UI over it, from one DrawList. Needs a current OpenGL
// 3.3 context (SdlWindow) for its whole life.
#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"

namespace engine {

class GlRenderer {
public:
    // Logs and returns false when a shader does not build.
    bool Init();
    RenderStats Render(const DrawList& list, int width, int height);
    TextureCache& textures() { return textures_; }
    GlyphAtlas& atlas() { return ui_.atlas(); }

private:
    TextureCache textures_;
    SceneRenderer scene_;
    UiRenderer ui_;
};

}  // namespace engine
