/*
 * Turns an ad view position into its name and into an anchor, using two stateless switches that
 * cover the same nine positions.
 */
#include "sdk/max/MaxTypes.h"

namespace applovin {

std::string_view ToString(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return "TopLeft";
        case AdViewPosition::TopCenter:
            return "TopCenter";
        case AdViewPosition::TopRight:
            return "TopRight";
        case AdViewPosition::Centered:
            return "Centered";
        case AdViewPosition::CenterLeft:
            return "CenterLeft";
        case AdViewPosition::CenterRight:
            return "CenterRight";
        case AdViewPosition::BottomLeft:
            return "BottomLeft";
        case AdViewPosition::BottomCenter:
            return "BottomCenter";
        case AdViewPosition::BottomRight:
            return "BottomRight";
    }
    // Reached only by a value outside the enumerators, such as a cast from 9. The name then agrees
    // with the centre anchor that AnchorOf falls back to.
    return "Centered";
}

// The first number runs from -1 at the left to 1 at the right, the second from -1 at the bottom to
// 1 at the top. BottomCenter is thus {0, -1}.
sdk::Anchor AnchorOf(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return {-1, 1};
        case AdViewPosition::TopCenter:
            return {0, 1};
        case AdViewPosition::TopRight:
            return {1, 1};
        case AdViewPosition::Centered:
            return {0, 0};
        case AdViewPosition::CenterLeft:
            return {-1, 0};
        case AdViewPosition::CenterRight:
            return {1, 0};
        case AdViewPosition::BottomLeft:
            return {-1, -1};
        case AdViewPosition::BottomCenter:
            return {0, -1};
        case AdViewPosition::BottomRight:
            return {1, -1};
    }
    return {0, 0};
}

}  // namespace applovin
