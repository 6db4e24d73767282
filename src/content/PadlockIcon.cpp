#include "content/PadlockIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/TextureLibrary.h"

namespace content {

namespace {

constexpr int kSize = 64;

// Coverage of a pixel by a shape whose signed distance (negative inside) is d, over about a texel.
float Cover(float d) {
    return std::clamp(0.5f - d, 0.f, 1.f);
}

float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    float qx = std::abs(x - cx) - (halfW - radius);
    float qy = std::abs(y - cy) - (halfH - radius);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

}  // namespace

void RegisterPadlockIcon(engine::Engine& engine) {
    auto& library = engine::TextureLibrary::Of(engine);
    if (library.Find(kPadlockTexture)) return;
    engine::TexturePixels t;
    t.width = t.height = kSize;
    t.repeat = false;
    t.rgba.resize(static_cast<size_t>(kSize) * kSize * 4);
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column) {
            // Rows are bottom-up: y grows upward, as the picture does.
            float x = static_cast<float>(column) + 0.5f, y = static_cast<float>(row) + 0.5f;
            float body = RoundedBox(x, y, 32.f, 19.f, 25.f, 17.f, 5.f);
            // The shackle: a thick arch over the body, its legs going down into it.
            float ring = std::abs(std::hypot(x - 32.f, y - 40.f) - 15.f) - 4.5f;
            float arch = y >= 40.f ? ring : std::abs(std::abs(x - 32.f) - 15.f) - 4.5f;
            float shackle = y < 30.f ? 1e3f : arch;
            float lock = std::min(body, shackle);
            // The keyhole: a round top and a tapering slot.
            float hole =
                std::min(std::hypot(x - 32.f, y - 23.f) - 4.5f, RoundedBox(x, y, 32.f, 15.f, 2.2f, 7.f, 1.f));
            float paint = Cover(lock);
            float dark = Cover(hole) * Cover(body);
            uint8_t* p = &t.rgba[(static_cast<size_t>(row) * kSize + static_cast<size_t>(column)) * 4];
            auto channel = [dark](float light) {
                return static_cast<uint8_t>(std::lround(255.f * (light * (1.f - dark) + 0.12f * dark)));
            };
            p[0] = p[1] = p[2] = channel(1.f);
            p[3] = static_cast<uint8_t>(std::lround(255.f * paint));
        }
    library.Add(std::string(kPadlockTexture), std::move(t));
}

}  // namespace content
