/*
 * Turns a DrawList's UI items into one list of coloured, textured triangles and draws it over the
 * framebuffer with blending. Draw walks the items in order, since later ones cover earlier ones;
 * quads and glyphs append vertices, and a new batch starts whenever the texture changes. Batch
 * texture 0 means the glyph atlas, which also holds the built-in sprites. The atlas's changed rows
 * and the vertices are uploaded after the walk, then each batch becomes one draw call. Init must
 * have succeeded before Draw.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/SceneRenderer.h"

namespace engine {
namespace {

// Positions are in pixels with the origin at the bottom left: 0 maps to -1 and the screen size to
// +1, with y upwards.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uAtlas, vUv); }
)";

constexpr float kPi = 3.14159265358979f;

}  // namespace

UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool UiRenderer::Init() {
    if (!program_.Build("ui", kUiVertex, kUiFragment)) return false;
    atlas_.Open();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Null pixels only reserve storage; UploadAtlas fills it in row ranges.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiRenderer::UploadAtlas() {
    if (!atlas_.dirty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // dirtyMax counts as one past the last row: 10 to 14 uploads four full-width rows starting at
    // row 10.
    int y0 = atlas_.dirtyMin(), rows = atlas_.dirtyMax() - atlas_.dirtyMin();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, GlyphAtlas::kSize, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    atlas_.pixels().data() + static_cast<size_t>(y0) * GlyphAtlas::kSize * 4);
    atlas_.ClearDirty();
}

void UiRenderer::AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color) {
    Vertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
    Vertex c{max, uvMax, color}, d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiRenderer::AddNineSlice(const UiQuad& q, const AtlasRegion& r) {
    // Corners keep their size (a quarter of the sprite, at most half the rectangle's short side).
    Vec2 size = q.max - q.min;
    // The corner is the smallest of half the width, half the height and 24 pixels. A 100x30 quad
    // gets 15, which leaves the middle row without height, and the loop below skips such cells.
    float corner = std::min({size.x * 0.5f, size.y * 0.5f, 24.f});
    float xs[4] = {q.min.x, q.min.x + corner, q.max.x - corner, q.max.x};
    float ys[4] = {q.min.y, q.min.y + corner, q.max.y - corner, q.max.y};
    Vec2 mid = (r.uvMin + r.uvMax) * 0.5f;
    // Both inner cuts sit at the sprite's middle, so the edges and the centre stretch a single
    // line or point of it while the corners show its quarters.
    float us[4] = {r.uvMin.x, mid.x, mid.x, r.uvMax.x};
    float vs[4] = {r.uvMin.y, mid.y, mid.y, r.uvMax.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y])
                AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                        q.color);
}

void UiRenderer::AddRadial(const UiQuad& q, const AtlasRegion& r) {
    // A fan from the centre, swept from the origin edge's midpoint by fillAmount of a full turn,
    // each ray clipped to the rectangle.
    float amount = math::Clamp01(q.fillAmount);
    if (amount <= 0.f) return;
    Vec2 centre = (q.min + q.max) * 0.5f, half = (q.max - q.min) * 0.5f;
    // Origin 1 starts at the right, 2 at the top, 3 at the left and any other value at the bottom.
    // Angles grow anticlockwise because y points up, so a clockwise fill sweeps negatively.
    float start = (q.fillOrigin == 1 ? 0.f : q.fillOrigin == 2 ? 0.5f : q.fillOrigin == 3 ? 1.f : 1.5f) * kPi;
    float sweep = amount * 2.f * kPi * (q.fillClockwise ? -1.f : 1.f);
    auto point = [&](float angle) {
        Vec2 dir{std::cos(angle), std::sin(angle)};
        // Distance along the ray to the nearer side. With half size (50, 20), 45 degrees gives 20
        // / 0.707 = 28.3 and lands on (20, 20). An axis the ray barely moves along is left out to
        // avoid dividing by almost zero.
        float t = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY,
                           std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY);
        return centre + dir * t;
    };
    auto uvOf = [&](Vec2 p) {
        Vec2 t = (p - q.min) / glm::max(q.max - q.min, Vec2(1e-6f));
        return r.uvMin + (r.uvMax - r.uvMin) * t;
    };
    // A full turn uses 64 triangles and a quarter 16; small fills still get 4.
    int steps = std::max(4, static_cast<int>(std::ceil(amount * 64.f)));
    Vec2 previous = point(start);
    Vertex c{centre, uvOf(centre), q.color};
    for (int i = 1; i <= steps; ++i) {
        Vec2 next = point(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
        vertices_.insert(vertices_.end(),
                         {c, {previous, uvOf(previous), q.color}, {next, uvOf(next), q.color}});
        previous = next;
    }
}

// Call this before adding an item's vertices, because a new batch records the current vertex count
// as its start. Neighbouring items with the same texture share a batch.
void UiRenderer::UseTexture(TextureId texture) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size()});
}

void UiRenderer::AddQuad(const UiQuad& q) {
    if (q.color.w <= 0.f || q.max.x <= q.min.x || q.max.y <= q.min.y) return;
    UseTexture(q.texture);
    // A texture's region is drawn whole (no shape); fills cut it like an atlas region.
    AtlasRegion r = q.texture ? AtlasRegion{q.uvMin, q.uvMax} : atlas_.Sprite(q.sprite);
    if (q.fill == UiFill::Radial) return AddRadial(q, r);
    if (q.fill == UiFill::Horizontal) {
        // Cuts the rectangle and its texture range by the same share, so the image is cropped and
        // not squeezed. For x from 100 to 200 and amount 0.25, origin 1 keeps 175 to 200 and other
        // origins keep 100 to 125.
        float amount = math::Clamp01(q.fillAmount);
        if (amount <= 0.f) return;
        UiQuad part = q;
        float w = (q.max.x - q.min.x) * amount;
        float u = (r.uvMax.x - r.uvMin.x) * amount;
        AtlasRegion pr = r;
        if (q.fillOrigin == 1) {
            part.min.x = q.max.x - w;
            pr.uvMin.x = r.uvMax.x - u;
        } else {
            part.max.x = q.min.x + w;
            pr.uvMax.x = r.uvMin.x + u;
        }
        return AddRect(part.min, part.max, pr.uvMin, pr.uvMax, q.color);
    }
    // Only the atlas's rounded sprite is sliced, and only when unfilled; both fill modes have
    // returned by now.
    if (q.sprite == UiSprite::Rounded && !q.texture) return AddNineSlice(q, r);
    AddRect(q.min, q.max, r.uvMin, r.uvMax, q.color);
}

void UiRenderer::Draw(const DrawList& list, TextureCache& textures, int width, int height,
                      RenderStats& stats) {
    vertices_.clear();
    batches_.clear();
    for (const UiItem& item : list.uiOrder) {
        if (item.kind == UiItem::Kind::Quad) {
            AddQuad(list.uiQuads[item.index]);
            continue;
        }
        const UiText& text = list.uiTexts[item.index];
        if (text.color.w <= 0.f) continue;
        glyphs_.clear();
        UseTexture(0);
        atlas_.Layout(text, glyphs_);
        for (const PlacedGlyph& g : glyphs_)
            AddRect(g.min, g.max, g.region.uvMin, g.region.uvMax, text.color);
    }
    if (vertices_.empty()) return;
    // Comes after the loop so that whatever the atlas calls there marked dirty reaches the texture
    // before drawing.
    UploadAtlas();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: half-transparent over opaque stays 1,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Uniform("uAtlas"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < batches_.size(); ++i) {
        // A batch ends where the next begins. It can be empty, for example when a fill amount of 0
        // adds nothing after UseTexture, and is then skipped.
        size_t end = i + 1 < batches_.size() ? batches_[i + 1].first : vertices_.size();
        if (end <= batches_[i].first) continue;
        if (batches_[i].texture) {
            textures.Bind(batches_[i].texture);
        } else {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture_);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batches_[i].first),
                     static_cast<GLsizei>(end - batches_[i].first));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
