/*
 * A small colour value type with named constants, channel-wise multiplication for tints, and
 * interpolation. Multiplying does not clamp, so results can leave [0, 1].
 */
#pragma once
// An RGBA colour with float channels in [0, 1] (not clamped: tints may multiply past 1).
#include <cmath>

namespace engine {

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color Yellow() { return {1.f, 0.92f, 0.016f, 1.f}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is multiplied too, so a half-transparent tint on a half-transparent colour gives 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // t clamped to [0, 1].
    static Color Lerp(const Color& x, const Color& y, float t) {
        // A NaN t ends up as 0, because fmax returns its other argument, and Lerp then gives x.
        t = std::fmin(1.f, std::fmax(0.f, t));
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace engine
