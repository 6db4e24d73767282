/*
 * Packs white shapes and glyphs into one square RGBA image and turns strings into quads that point
 * into it. The constructor paints the sprites first; Open() then loads one font per bucket size,
 * and without it Layout() and LineWidth() give nothing. Layout() decodes the text, picks a font,
 * breaks lines and places glyphs, and GlyphFor() draws a glyph into the image the first time it is
 * asked for. New cells get their space from Reserve(), which never takes any back, and their rows
 * are noted by MarkDirty() for the upload.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TtfLibrary.h"

namespace engine {
namespace {

// Glyphs are rendered at the nearest of these sizes and scaled to the requested one.
constexpr int kBuckets[] = {14, 20, 28, 40, 56, 80, 112};
// Empty texels on each side of a cell, so linear filtering at a glyph's edge blends with
// transparency and not with its neighbour. A 10×12 glyph takes up 12×14.
constexpr int kPad = 1;

}  // namespace

// The lead byte gives the length and the top bits, and each following byte adds six more: E2 82 AC
// starts with 2, becomes 0x82, then 0x20AC. The output is cleared first but keeps its capacity, so
// a reused vector seldom allocates.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2, cp = c & 0x1Fu;
        } else if ((c >> 4) == 0xE) {
            len = 3, cp = c & 0x0Fu;
        } else if ((c >> 3) == 0x1E) {
            len = 4, cp = c & 0x07u;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text gives one U+FFFD for the whole tail; the
            // test also keeps the reads below in range.
            if (i + len > text.size()) {
                out.push_back(0xFFFD);
                break;
            }
            bool ok = true;
            for (size_t k = 1; k < len; ++k) {
                auto cc = static_cast<unsigned char>(text[i + k]);
                if ((cc >> 6) != 0x2) ok = false;
                cp = (cp << 6) | (cc & 0x3Fu);
            }
            // Stepping by one byte lets the byte that broke the sequence be decoded on its own: C3
            // 41 gives U+FFFD and then A.
            if (!ok) cp = 0xFFFD, len = 1;
        }
        out.push_back(cp);
        i += len;
    }
}

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kSize) * kSize * 4, 0) {
    BuildSprites();
}

// Fonts must be closed before TTF_Quit. A stored path is the sign that TTF_Init succeeded, even
// when a font failed to open afterwards.
GlyphAtlas::~GlyphAtlas() {
    for (SizedFont& f : fonts_) TTF_CloseFont(f.font);
    if (!fontPath_.empty()) TTF_Quit();
}

bool GlyphAtlas::Open(const std::string& fontPath) {
    if (!ttf_library::Load()) {
        Log::Error("no font library; texts are not drawn");
        return false;
    }
    if (TTF_Init() != 0) {
        Log::Error("SDL_ttf does not start ({}); texts are not drawn", TTF_GetError());
        return false;
    }
    fontPath_ = fontPath;
    for (int size : kBuckets) {
        TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
        if (!font) {
            Log::Error("cannot open the font {} ({}); texts are not drawn", fontPath, TTF_GetError());
            // All sizes or none: an empty fonts_ is what hasFont(), Layout() and LineWidth() test,
            // so a partial set must not stay.
            for (SizedFont& f : fonts_) TTF_CloseFont(f.font);
            fonts_.clear();
            return false;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        fonts_.push_back({size,
                          font,
                          static_cast<float>(TTF_FontAscent(font)),
                          static_cast<float>(TTF_FontLineSkip(font)),
                          {}});
    }
    return true;
}

void GlyphAtlas::MarkDirty(int y0, int y1) {
    dirtyMin_ = std::min(dirtyMin_, y0);
    dirtyMax_ = std::max(dirtyMax_, y1);
}

// Shelf packing: cells go left to right, and a full shelf starts a new one past its tallest cell.
// With the cursor at 100, a glyph 20 wide gets x = 101 and moves the cursor to 122. On failure x
// and y are left alone.
bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    w += 2 * kPad, h += 2 * kPad;
    if (w > kSize || h > kSize) return false;
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kSize) return false;
    x = shelfX_ + kPad;
    y = shelfY_ + kPad;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void GlyphAtlas::BuildSprites() {
    // Coverage functions of the built-in shapes on a unit square, antialiased over one texel.
    auto paint = [&](int size, auto coverage) {
        int x0 = 0, y0 = 0;
        // The result is not checked because the atlas is still empty: the four sprites need 6 + 66
        // + 130 + 130 = 332 texels of one shelf.
        Reserve(size, size, x0, y0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
                float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
                float a = std::clamp(coverage(u, v, static_cast<float>(size)), 0.f, 1.f);
                uint8_t* p =
                    &pixels_[(static_cast<size_t>(y0 + y) * kSize + static_cast<size_t>(x0 + x)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(a * 255.f));
            }
        // Sample texel centres only, so filtering never reaches the neighbours.
        float half = 0.5f / kSize;
        return AtlasRegion{
            {static_cast<float>(x0) / kSize + half, static_cast<float>(y0) / kSize + half},
            {static_cast<float>(x0 + size) / kSize - half, static_cast<float>(y0 + size) / kSize - half}};
    };
    sprites_[static_cast<int>(UiSprite::Solid)] = paint(4, [](float, float, float) { return 1.f; });
    sprites_[static_cast<int>(UiSprite::Rounded)] = paint(64, [](float u, float v, float s) {
        // A rounded square with corner radius a quarter of its side (drawn as nine slices).
        float r = 0.25f;
        // Distance to the inner square that spans 0.25 to 0.75; the outline is where it equals r.
        // Multiplying by s turns the distance into texels, and the added 0.5 puts half coverage on
        // the outline.
        float dx = std::max(std::abs(u - 0.5f) - (0.5f - r), 0.f),
              dy = std::max(std::abs(v - 0.5f) - (0.5f - r), 0.f);
        return (r - std::sqrt(dx * dx + dy * dy)) * s + 0.5f;
    });
    sprites_[static_cast<int>(UiSprite::Circle)] = paint(128, [](float u, float v, float s) {
        float d = std::hypot(u - 0.5f, v - 0.5f);
        return (0.5f - d) * s + 0.5f;
    });
    sprites_[static_cast<int>(UiSprite::Ring)] = paint(128, [](float u, float v, float s) {
        float d = std::hypot(u - 0.5f, v - 0.5f);
        return std::min((0.5f - d) * s + 0.5f, (d - 0.38f) * s + 0.5f);
    });
    MarkDirty(0, kSize);
}

AtlasRegion GlyphAtlas::Sprite(UiSprite sprite) const {
    return sprites_[static_cast<int>(sprite)];
}

// Picks the smallest bucket not below the wanted size, or the largest if all are smaller, so
// glyphs are shrunk where possible: 30 gives 40 at scale 0.75, 200 gives 112. The scan relies on
// ascending buckets and a non-empty fonts_.
GlyphAtlas::SizedFont& GlyphAtlas::FontFor(float pixelSize) {
    SizedFont* best = &fonts_.front();
    for (SizedFont& f : fonts_)
        if (std::abs(static_cast<float>(f.pixelSize) - pixelSize) <
                std::abs(static_cast<float>(best->pixelSize) - pixelSize) ||
            (static_cast<float>(f.pixelSize) >= pixelSize && static_cast<float>(best->pixelSize) < pixelSize))
            best = &f;
    return *best;
}

// The entry is inserted before the work, so a glyph that fails is tried only once per bucket. Map
// nodes do not move, so the reference survives later insertions. A glyph that finds no room keeps
// its advance and leaves a gap in the text.
const GlyphAtlas::Glyph& GlyphAtlas::GlyphFor(SizedFont& font, uint32_t codepoint) {
    auto [it, inserted] = font.glyphs.try_emplace(codepoint);
    Glyph& g = it->second;
    if (!inserted) return g;
    int advance = 0, minx, maxx, miny, maxy;
    if (TTF_GlyphMetrics32(font.font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = static_cast<float>(advance);
    if (codepoint == ' ' || codepoint == '\t') return g;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font.font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    // In this format the fourth byte is alpha on little-endian machines, which the copy below
    // relies on.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return g;
    int x0 = 0, y0 = 0;
    if (Reserve(surface->w, surface->h, x0, y0)) {
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const auto* src =
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            // Atlas rows run bottom-up (GL's texture origin); glyph rows top-down.
            uint8_t* dst =
                &pixels_[(static_cast<size_t>(y0 + surface->h - 1 - y) * kSize + static_cast<size_t>(x0)) *
                         4];
            for (int x = 0; x < surface->w; ++x) {
                dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
                dst[x * 4 + 3] = src[x * 4 + 3];
            }
        }
        SDL_UnlockSurface(surface);
        MarkDirty(y0, y0 + surface->h);
        g.region = {
            {static_cast<float>(x0) / kSize, static_cast<float>(y0) / kSize},
            {static_cast<float>(x0 + surface->w) / kSize, static_cast<float>(y0 + surface->h) / kSize}};
        g.width = static_cast<float>(surface->w);
        g.height = static_cast<float>(surface->h);
        g.valid = true;
    } else {
        Log::Warning("the UI atlas is full; glyph U+{:04X} is not drawn", codepoint);
    }
    SDL_FreeSurface(surface);
    return g;
}

float GlyphAtlas::LineWidth(std::string_view line, float pixelSize) {
    if (fonts_.empty()) return 0.f;
    SizedFont& font = FontFor(pixelSize);
    float scale = pixelSize / static_cast<float>(font.pixelSize);
    DecodeUtf8(line, codepoints_);
    float w = 0;
    for (uint32_t cp : codepoints_) w += GlyphFor(font, cp).advance * scale;
    return w;
}

bool GlyphAtlas::Layout(const UiText& text, std::vector<PlacedGlyph>& out) {
    if (fonts_.empty() || text.pixelSize <= 0.f) return false;
    SizedFont& font = FontFor(text.pixelSize);
    float scale = text.pixelSize / static_cast<float>(font.pixelSize);
    DecodeUtf8(text.text, codepoints_);
    float boxWidth = text.max.x - text.min.x;

    // Break into lines: explicit breaks, and greedy word wrapping when the box has a width.
    std::vector<Line>& lines = lines_;
    lines.clear();
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float width = 0, widthAtSpace = 0;
    // One step past the end acts as a final break, so the last line is stored by the same code and
    // an empty text still yields one line.
    for (size_t i = 0; i <= codepoints_.size(); ++i) {
        if (i == codepoints_.size() || codepoints_[i] == '\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1, width = 0, lastSpace = SIZE_MAX;
            continue;
        }
        float advance = GlyphFor(font, codepoints_[i]).advance * scale;
        if (codepoints_[i] == ' ') lastSpace = i, widthAtSpace = width;
        // Half a pixel of slack keeps rounding from wrapping text that exactly fits. A word with
        // no earlier space on its line is not split and runs over the box.
        if (boxWidth > 0.f && width + advance > boxWidth + 0.5f && lastSpace != SIZE_MAX &&
            lastSpace > lineStart) {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            width = 0;
            for (size_t k = lineStart; k < i; ++k) width += GlyphFor(font, codepoints_[k]).advance * scale;
            lastSpace = SIZE_MAX;
        }
        width += advance;
    }

    float lineHeight = font.lineSkip * scale;
    float total = lineHeight * static_cast<float>(lines.size());
    // Alignments count row by row from the top left: 5 is row 1, column 2, middle right.
    int row = static_cast<int>(text.align) / 3, column = static_cast<int>(text.align) % 3;
    // y grows upwards. In a box from 0 to 100 with 40 of text, top becomes 100, 70 or 40.
    float top = row == 0   ? text.max.y
                : row == 1 ? (text.min.y + text.max.y + total) * 0.5f
                           : text.min.y + total;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = column == 0   ? text.min.x
                  : column == 1 ? (text.min.x + text.max.x - line.width) * 0.5f
                                : text.max.x - line.width;
        float lineTop = std::round(top - lineHeight * static_cast<float>(l));
        x = std::round(x);
        uint32_t previous = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            uint32_t cp = codepoints_[i];
            if (previous)
                x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font.font, previous, cp)) * scale;
            previous = cp;
            const Glyph& g = GlyphFor(font, cp);
            if (g.valid)
                out.push_back({{x, lineTop - g.height * scale}, {x + g.width * scale, lineTop}, g.region});
            x += g.advance * scale;
        }
    }
    return true;
}

}  // namespace engine
