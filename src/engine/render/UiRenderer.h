#pragma once
// Draws the UI part of a DrawList over the 3D scene: quads (solid, built-in sprite shapes,
// horizontal and radial fills, images of named textures) and texts from the glyph atlas, in one
// batch and one draw call while everything comes from the atlas; an image of a texture starts a
// new batch. Needs a current GL context for its whole life.
#include "engine/render/GlLibrary.h"

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextureCache.h"

namespace engine {

struct RenderStats;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init();
    void Draw(const DrawList& list, TextureCache& textures, int width, int height, RenderStats& stats);
    GlyphAtlas& atlas() { return atlas_; }

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
    };
    void AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color);
    void AddQuad(const UiQuad& quad);
    void AddNineSlice(const UiQuad& quad, const AtlasRegion& region);
    void AddRadial(const UiQuad& quad, const AtlasRegion& region);
    void UploadAtlas();
    // Vertices from here on sample this texture (0: the atlas).
    void UseTexture(TextureId texture);
    struct Batch {
        TextureId texture;
        size_t first;
    };

    GlyphAtlas atlas_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<Batch> batches_;
};

}  // namespace engine
