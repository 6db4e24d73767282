/*
 * Stateless helpers that turn numbers into fixed-shape text and escape markup characters, each
 * returning a new string.
 */
#include "engine/core/Format.h"

#include <cmath>

namespace engine::format {

std::string F0(float v) {
    float r = std::nearbyint(v);
    if (r == 0.f) r = 0.f;  // no "-0"
    return fmt::format("{:.0f}", r);
}

std::string Fixed(float v, int decimals) {
    return fmt::format("{:.{}f}", v, decimals);
}

std::string TwoDigits(int v) {
    // The sign is written apart because the width of two would count it: -5 gives "-05", where
    // {:02d} alone would give "-5".
    return v < 0 ? fmt::format("-{:02d}", -v) : fmt::format("{:02d}", v);
}

std::string EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the & of an entity just written is not escaped again.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace engine::format
