/*
 * Works out where simulated ads and their close button sit on screen, as pure arithmetic on sizes
 * passed in or read from the application. Pixel rectangles have their origin at the bottom left,
 * so "top" means a larger y.
 */
#include "sdk/common/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/present/SafeArea.h"

namespace sdk {

ScreenRect FullScreenCloseRect(const engine::Application& app) {
    engine::Rect safe = engine::SafeArea::ScreenSafeRect(app);
    float side = safe.height * 0.09f;
    // An offset of 1.3 sides leaves a margin of 0.3 side to the right and top edges of the safe
    // area.
    return ScreenRect{safe.x + safe.width - side * 1.3f, safe.y + safe.height - side * 1.3f, side, side};
}

int AnchoredAdaptiveHeightDp(float widthDp, float screenHeightDp) {
    float proportional = widthDp * 50.f / 320.f;
    // The outer max keeps the cap from falling below 50, which std::clamp needs: a 300 dp high
    // screen gives 45, raised to 50. On an 800 dp high screen the cap is 90, and a width of 411
    // gives 64.
    float cap = std::max(50.f, std::min(90.f, 0.15f * screenHeightDp));
    return static_cast<int>(std::lround(std::clamp(proportional, 50.f, cap)));
}

ScreenRect PlaceRect(Anchor anchor, float widthPx, float heightPx, const ScreenMetrics& screen) {
    // Limiting the size to the screen first keeps the offsets below from going negative.
    float w = std::min(widthPx, static_cast<float>(screen.widthPx));
    float h = std::min(heightPx, static_cast<float>(screen.heightPx));
    auto place = [](int side, float size, float total) {
        if (side < 0) return 0.f;
        if (side > 0) return total - size;
        // Rounded down to a whole pixel: 320 within 1081 starts at 380, not 380.5.
        return std::floor((total - size) / 2.f);
    };
    return ScreenRect{place(anchor.horizontal, w, static_cast<float>(screen.widthPx)),
                      place(anchor.vertical, h, static_cast<float>(screen.heightPx)), w, h};
}

}  // namespace sdk
