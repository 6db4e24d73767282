#pragma once
// One RGBA atlas for the whole UI: built-in sprite shapes and the glyphs of DejaVu Sans, rendered
// by SDL_ttf on first use at a few pixel sizes and scaled between them. Texts are laid out from
// the glyphs' metrics; no texture is made per string. CPU side only: the UI renderer uploads the
// pixels when they change.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own type

namespace engine {

struct AtlasRegion {
    Vec2 uvMin{0.f}, uvMax{0.f};
};

struct PlacedGlyph {
    Vec2 min, max;  // screen pixels
    AtlasRegion region;
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Opens the font (logs and returns false when it cannot: texts are then not drawn).
    bool Open(const std::string& fontPath = kDefaultFont);
    bool hasFont() const { return !fonts_.empty(); }

    AtlasRegion Sprite(UiSprite sprite) const;
    // Lays out a text in its box (wrapping words at the box's width, keeping explicit line
    // breaks) and appends its glyph quads. Returns false without a font.
    bool Layout(const UiText& text, std::vector<PlacedGlyph>& out);
    // Width of one line at a pixel size (no wrapping).
    float LineWidth(std::string_view line, float pixelSize);

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Rows [dirtyMin, dirtyMax) changed since the last ClearDirty.
    bool dirty() const { return dirtyMax_ > dirtyMin_; }
    int dirtyMin() const { return dirtyMin_; }
    int dirtyMax() const { return dirtyMax_; }
    void ClearDirty() { dirtyMin_ = kSize, dirtyMax_ = 0; }

private:
    struct Glyph {
        AtlasRegion region;
        float width = 0, height = 0;  // of the cell, pixels at the bucket size
        float advance = 0;
        bool valid = false;
    };
    struct SizedFont {
        int pixelSize;
        TTF_Font* font;
        float ascent, lineSkip;
        std::unordered_map<uint32_t, Glyph> glyphs;
    };
    SizedFont& FontFor(float pixelSize);
    const Glyph& GlyphFor(SizedFont& font, uint32_t codepoint);
    bool Reserve(int w, int h, int& x, int& y);
    void BuildSprites();
    void MarkDirty(int y0, int y1);

    std::string fontPath_;
    std::vector<SizedFont> fonts_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyMin_ = 0, dirtyMax_ = kSize;
    AtlasRegion sprites_[4];
    std::vector<uint32_t> codepoints_;
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines_;  // scratch of Layout, kept between calls
};

// UTF-8 to code points; invalid bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace engine
