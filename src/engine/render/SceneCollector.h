#pragma once
// Gathers a frame's DrawList from the scene's presentation models: the main Camera, the first
// enabled Light and the RenderSettings, MeshRenderers (static ones into the static buckets, which
// are rebuilt only when the static set changes), particle systems, trails, blob shadows under
// character rigs, root canvases with their images and texts in drawing order, and the
// immediate-mode GUI's draw commands. Reads the models only; no GL, so it runs headless.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Canvas;
class CharacterRig;
class Graphic;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class Transform;

class SceneCollector {
public:
    explicit SceneCollector(TextureCache& textures) : textures_(textures) {}
    // Screen size in pixels (the application's screen size is kept equal to it).
    void Collect(Engine& engine, int width, int height, DrawList& out);
    // The frame-time overlay's line, drawn last (empty: none).
    void SetOverlay(std::string_view text) { overlay_ = text; }

private:
    void CollectCamera(Engine& engine, DrawList& out);
    void CollectLighting(Engine& engine, DrawList& out);
    void CollectMeshes(Engine& engine, DrawList& out);
    void CollectEffects(Engine& engine, DrawList& out);
    void CollectCanvases(Engine& engine, int width, int height, DrawList& out);
    void CollectGraphics(Transform& node, DrawList& out);
    void AddGraphic(Graphic& g, DrawList& out);
    void CollectGui(Engine& engine, int height, DrawList& out);

    TextureCache& textures_;
    uint64_t staticSignature_ = 0;
    uint64_t staticVersion_ = 0;
    // The frame's objects by type, kept from frame to frame so that gathering allocates nothing.
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<TrailRenderer*> trails_;
    std::vector<CharacterRig*> rigs_;
    std::vector<Canvas*> found_;
    std::vector<Canvas*> canvases_;
    std::vector<std::pair<const void*, uint64_t>> materialHashes_;
    std::string overlay_;
};

}  // namespace engine
