// Paints the promotion images the game ships (assets/promo) and the demonstration feed's images
// (docs/promo-feed): a gradient, a few shapes and the game's name in DejaVu Sans Bold.
// Built and run by scripts/make-promo-art; the outputs are committed.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

// An RGB image, three bytes per pixel, stored row by row from the top without padding. It starts
// out black, as the vector zeroes its bytes.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 3) {}
    // Mixes the colour over the existing pixel by alpha a and ignores points outside the image, so
    // the shapes can run past the edges without clipping themselves. The result is truncated:
    // white at alpha 0.5 over black gives 127.5, stored as 127.
    void Blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.f) return;
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        const float src[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<uint8_t>(std::clamp(p[i] / 255.f * (1.f - a) + src[i] * a, 0.f, 1.f) * 255.f);
    }
};

// stbtt_fontinfo keeps a pointer into these bytes, so the buffer must stay alive and unchanged
// while text is being drawn.
std::vector<unsigned char> g_font;
stbtt_fontinfo g_info;

void Gradient(Canvas& c, Rgb top, Rgb bottom) {
    for (int y = 0; y < c.h; ++y) {
        // Dividing by h - 1 lets the last row reach the bottom colour exactly; the height must be
        // at least 2.
        float t = static_cast<float>(y) / static_cast<float>(c.h - 1);
        Rgb m{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
        for (int x = 0; x < c.w; ++x) c.Blend(x, y, m, 1.f);
    }
}

void Disc(Canvas& c, float cx, float cy, float r, Rgb col, float alpha) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Measures from the pixel's centre and fades the rim over one pixel: full cover at r -
            // 0.5, half at r, none at r + 0.5. The loops reach one pixel beyond the radius to
            // include that rim.
            c.Blend(x, y, col, alpha * std::clamp(r - d + 0.5f, 0.f, 1.f));
        }
}

// Pixels with equal x + y share a value, which makes the bands diagonal. A period of 36 paints 12
// pixels and skips 24.
void Stripes(Canvas& c, Rgb col, float alpha, int period) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if ((x + y) % period < period / 3) c.Blend(x, y, col, alpha);
}

void Skyline(Canvas& c, Rgb col, int seed) {
    int x = 0;
    // Unsigned arithmetic wraps by definition, so a given seed and image size produce the same
    // buildings on every run.
    unsigned s = static_cast<unsigned>(seed) * 2654435761u;
    while (x < c.w) {
        s = s * 1664525u + 1013904223u;
        // The top five bits add 0 to 31 pixels to the base width, so a 360-pixel image gets
        // buildings 25 to 56 wide. At a height of 640 they stand 80 to 239 tall.
        int width = c.w / 14 + static_cast<int>(s >> 27);
        int height = c.h / 8 + static_cast<int>((s >> 8) % static_cast<unsigned>(c.h / 4));
        for (int y = c.h - height; y < c.h; ++y)
            for (int i = x; i < x + width - 2; ++i) c.Blend(i, y, col, 1.f);
        // Moves on by the full width although two columns fewer were painted, which leaves a gap
        // between neighbours. The last building may pass the right edge, where Blend drops the
        // excess.
        x += width;
    }
}

// Measures the line, shrinks it if it is too wide, then draws glyph by glyph. Each byte is taken
// as one codepoint, so the text has to be ASCII, and the font must already be loaded into g_info.
void TextCentered(Canvas& c, const std::string& text, float pixels, float cy, Rgb col) {
    float scale = stbtt_ScaleForPixelHeight(&g_info, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&g_info, &ascent, &descent, &gap);
    float width = 0;
    for (char ch : text) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&g_info, ch, &advance, &lsb);
        width += advance * scale;
    }
    if (width > c.w * 0.9f) return TextCentered(c, text, pixels * c.w * 0.9f / width, cy, col);
    float pen = (c.w - width) * 0.5f;
    // Descent is negative, so this centres the span from ascent to descent on cy. With a scaled
    // ascent of 19 and descent of -5, the baseline lies 7 below cy and the line covers cy - 12 to
    // cy + 12.
    int baseline = static_cast<int>(cy + (ascent + descent) * 0.5f * scale);
    for (char ch : text) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&g_info, ch, &advance, &lsb);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&g_info, ch, scale, scale, &x0, &y0, &x1, &y1);
        int bw = x1 - x0, bh = y1 - y0;
        // A space has an empty box: nothing is drawn, but the pen still advances below.
        if (bw > 0 && bh > 0) {
            std::vector<unsigned char> glyph(static_cast<size_t>(bw) * bh);
            stbtt_MakeCodepointBitmap(&g_info, glyph.data(), bw, bh, bw, scale, scale, ch);
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) {
                    float a = glyph[static_cast<size_t>(y) * bw + x] / 255.f;
                    // Only the drawing position is cut to whole pixels; pen keeps its fraction, so
                    // rounding errors do not add up along the line.
                    int px = static_cast<int>(pen) + x0 + x, py = baseline + y0 + y;
                    // The shadow falls on pixels of this glyph that the loop has yet to reach, so
                    // the letter's own face is painted over it afterwards.
                    c.Blend(px + 3, py + 3, {0.f, 0.f, 0.f}, a * 0.45f);  // shadow
                    c.Blend(px, py, col, a);
                }
        }
        pen += advance * scale;
    }
}

struct Game {
    std::string file, title, tagline;
    Rgb top, bottom, accent;
    int seed;
};

// Layers go from back to front, each covering the one before, so the text has to come last.
void Paint(const Game& g, Canvas& c, const std::string& kind) {
    Gradient(c, g.top, g.bottom);
    Stripes(c, g.accent, 0.12f, std::max(24, c.w / 10));
    Disc(c, c.w * 0.78f, c.h * 0.22f, std::min(c.w, c.h) * 0.16f, g.accent, 0.85f);
    Skyline(c, {g.bottom.r * 0.4f, g.bottom.g * 0.4f, g.bottom.b * 0.4f}, g.seed);
    // An icon carries just the first letter of the title, large, and skips the three lines of text
    // below.
    if (kind == "icon") {
        TextCentered(c, g.title.substr(0, 1), c.h * 0.62f, c.h * 0.46f, {1.f, 1.f, 1.f});
        return;
    }
    // Sizes are fractions of the height, so the tall format takes smaller ones: 0.09 of 640 is
    // 57.6 pixels and 0.15 of 360 is 54. Any kind other than icon and portrait uses the landscape
    // values.
    TextCentered(c, g.title, c.h * (kind == "portrait" ? 0.09f : 0.15f), c.h * 0.42f, {1.f, 1.f, 1.f});
    TextCentered(c, g.tagline, c.h * (kind == "portrait" ? 0.045f : 0.075f), c.h * 0.55f, {1.f, 0.95f, 0.8f});
    TextCentered(c, "PLAY FREE", c.h * (kind == "portrait" ? 0.05f : 0.08f), c.h * 0.9f, g.accent);
}

// The file name alone picks the format: a lower-case .jpg ending gives JPEG at quality 88,
// anything else PNG. A failed write is printed and returned as false.
bool Write(const std::string& path, const Canvas& c) {
    bool jpeg = path.size() > 4 && path.substr(path.size() - 4) == ".jpg";
    int ok = jpeg ? stbi_write_jpg(path.c_str(), c.w, c.h, 3, c.px.data(), 88)
                  : stbi_write_png(path.c_str(), c.w, c.h, 3, c.px.data(), c.w * 3);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", path.c_str(), c.w, c.h);
    return ok != 0;
}

}  // namespace

// Exits with 2 on missing arguments, 1 when the font cannot be loaded or an image cannot be
// written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FONT.ttf ASSETS_DIR FEED_DIR\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    g_font.assign(std::istreambuf_iterator<char>(in), {});
    // An unreadable file leaves the buffer empty, and that is tested first because stbtt_InitFont
    // is given no length to check against.
    if (g_font.empty() || !stbtt_InitFont(&g_info, g_font.data(), 0)) return 1;
    std::string assets = argv[2], feed = argv[3];

    const Game bundled[] = {
        {"skydash",
         "SKY DASH",
         "Leap the tallest towers",
         {0.2f, 0.55f, 0.95f},
         {0.05f, 0.15f, 0.4f},
         {1.f, 0.8f, 0.2f},
         1},
        {"tilecity",
         "TILE CITY",
         "Build it block by block",
         {0.95f, 0.55f, 0.3f},
         {0.45f, 0.1f, 0.25f},
         {1.f, 1.f, 0.6f},
         2},
        {"neondrift",
         "NEON DRIFT",
         "Night streets, no brakes",
         {0.45f, 0.1f, 0.6f},
         {0.05f, 0.02f, 0.12f},
         {0.2f, 1.f, 0.85f},
         3},
    };
    const Game fed[] = {
        {"ropehero",
         "ROPE HERO",
         "Swing across the city",
         {0.2f, 0.8f, 0.45f},
         {0.02f, 0.25f, 0.15f},
         {1.f, 0.9f, 0.3f},
         4},
        {"blockjam",
         "BLOCK JAM",
         "Slide, stack, clear",
         {1.f, 0.35f, 0.45f},
         {0.35f, 0.05f, 0.2f},
         {0.4f, 0.9f, 1.f},
         5},
        {"tindrop", "TINDROP", "This very game", {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}, {1.f, 1.f, 1.f}, 6},
    };
    struct Shape {
        // Used twice: Paint chooses the layout by it, and it becomes part of the file name, as in
        // skydash_portrait.png.
        const char* kind;
        int w, h;
        const char* ext;
    };
    // The bundled art is PNG; the feed mixes both formats (JPEG banners, PNG icons).
    const Shape shipped[] = {
        {"portrait", 360, 640, ".png"}, {"icon", 192, 192, ".png"}, {"landscape", 640, 360, ".png"}};
    const Shape fedShapes[] = {
        {"portrait", 360, 640, ".jpg"}, {"icon", 192, 192, ".png"}, {"landscape", 640, 360, ".jpg"}};
    bool ok = true;
    for (const Game& g : bundled) {
        for (const Shape& s : shipped) {
            Canvas c(s.w, s.h);
            Paint(g, c, s.kind);
            // &= still calls Write after an earlier failure, so one bad path does not stop the
            // remaining images.
            ok &= Write(assets + "/" + g.file + "_" + s.kind + s.ext, c);
        }
    }
    for (const Game& g : fed) {
        for (const Shape& s : fedShapes) {
            Canvas c(s.w, s.h);
            Paint(g, c, s.kind);
            ok &= Write(feed + "/" + g.file + "_" + s.kind + s.ext, c);
        }
    }
    return ok ? 0 : 1;
}
