/*
 * Paints small repeating surfaces from arithmetic on texel coordinates and files each in the
 * engine's texture library under the name materials use. RegisterTextures wraps one lambda per
 * surface in a recipe through Make. Each lambda picks a brightness from the texel's place in a
 * pattern, roughened by Hash in some of them, and Set writes it as four opaque bytes. Nothing here
 * depends on time or random state, so a surface comes out the same on every run.
 */
#include "content/ContentTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/render/TextureLibrary.h"

namespace content {
namespace {

// Painted when first drawn (see TextureLibrary).
engine::TextureRecipe Make(int size, engine::TextureRecipe::Paint paint) {
    return engine::TextureRecipe{size, size, std::move(paint)};
}

// Brightness times tint, clamped before the cast because a float outside the byte range must not
// be converted. The fraction is cut off: 0.5 becomes 127.
void Set(uint8_t* p, float v, float r, float g, float b) {
    p[0] = static_cast<uint8_t>(std::clamp(v * r, 0.f, 1.f) * 255.f);
    p[1] = static_cast<uint8_t>(std::clamp(v * g, 0.f, 1.f) * 255.f);
    p[2] = static_cast<uint8_t>(std::clamp(v * b, 0.f, 1.f) * 255.f);
    p[3] = 255;
}

// A cheap repeatable grain.
float Hash(int x, int y) {
    // Unsigned arithmetic wraps on overflow, which this mixing relies on; the low 16 bits then
    // give a value from 0 to 1.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xFFFF) / 65535.f;
}

}  // namespace

void RegisterTextures(engine::Engine& engine) {
    auto& library = engine::TextureLibrary::Of(engine);
    // One name stands for the whole set, so a second call adds nothing.
    if (library.Has("concrete")) return;
    library.Add("concrete", Make(128, [](int x, int y, uint8_t* p) {
                    // Four slabs with dark joints and a little grain.
                    bool joint = x % 64 < 2 || y % 64 < 2;
                    // Slab brightness stays between 0.91 and 1, clear of the joints' 0.72.
                    float v = joint ? 0.72f : 0.94f + 0.06f * Hash(x, y) - 0.03f * Hash(x / 8, y / 8);
                    Set(p, v, 1.f, 1.f, 1.f);
                }));
    library.Add("windows", Make(128, [](int x, int y, uint8_t* p) {
                    // A facade of 4×4 windows; some lit.
                    int cx = x % 32, cy = y % 32;
                    bool window = cx >= 6 && cx < 26 && cy >= 8 && cy < 26;
                    if (!window) return Set(p, 0.92f + 0.05f * Hash(x, y), 1.f, 1.f, 1.f);
                    // Hashes the cell, not the texel, so a whole window agrees on being lit.
                    bool lit = Hash(x / 32, y / 32) > 0.7f;
                    float v = 0.35f + 0.15f * static_cast<float>(cy) / 32.f;
                    lit ? Set(p, 0.95f, 1.f, 0.93f, 0.7f) : Set(p, v, 0.55f, 0.7f, 0.9f);
                }));
    library.Add("chevrons", Make(64, [](int x, int y, uint8_t* p) {
                    // Arrows pointing along +v (the running direction on a pad laid along +Z).
                    int d = (y + std::abs(x - 32)) % 32;
                    d < 12 ? Set(p, 1.f, 1.f, 0.86f, 0.2f) : Set(p, 0.28f, 1.f, 1.f, 1.f);
                }));
    library.Add("tarpaper", Make(128, [](int x, int y, uint8_t* p) {
                    // Strips of roofing felt with lapped seams and coarse grit.
                    bool seam = y % 32 < 2;
                    float v = seam ? 0.55f : 0.78f + 0.14f * Hash(x / 2, y / 2) - 0.05f * Hash(x / 16, y / 8);
                    Set(p, v, 0.95f, 0.95f, 1.f);
                }));
    library.Add("metal", Make(64, [](int x, int y, uint8_t* p) {
                    // Ribbed sheet metal with rivet rows.
                    float rib = 0.82f + 0.14f * std::cos(static_cast<float>(x) * 0.785f);
                    bool rivet = y % 32 < 3 && x % 8 < 3;
                    Set(p, rivet ? 0.6f : rib - 0.04f * Hash(x, y / 4), 0.95f, 0.98f, 1.f);
                }));
    library.Add("bricks", Make(64, [](int x, int y, uint8_t* p) {
                    int row = y / 16;
                    // Odd rows shift by half a brick: in row 1, x = 16 gives bx = 0, a joint above
                    // the middle of a brick in row 0.
                    int bx = (x + (row % 2) * 16) % 32;
                    bool mortar = y % 16 < 2 || bx < 2;
                    mortar ? Set(p, 0.85f, 0.9f, 0.88f, 0.85f)
                           : Set(p, 0.85f + 0.15f * Hash(x / 32 + row * 7, row), 0.75f, 0.42f, 0.32f);
                }));
}

}  // namespace content
