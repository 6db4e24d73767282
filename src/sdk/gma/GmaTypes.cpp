/*
 * Maps banner positions to names and screen anchors, and builds the adaptive banner size. Both
 * switches list each enumerator without a default, so a compiler that warns about unhandled ones
 * can point out a new position.
 */
#include "sdk/gma/GmaTypes.h"

namespace gma {

std::string_view ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "Center";
}

// The first number runs from -1 (left) to 1 (right), the second from -1 (bottom) to 1 (top):
// TopRight gives {1, 1}, and Bottom, centred across, gives {0, -1}.
sdk::Anchor AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0, 1};
        case AdPosition::Bottom:
            return {0, -1};
        case AdPosition::TopLeft:
            return {-1, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {-1, -1};
        case AdPosition::BottomRight:
            return {1, -1};
        case AdPosition::Center:
            return {0, 0};
    }
    return {0, 0};
}

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    // Height 0 means not chosen yet. The type is part of equality, so width 320 here differs from
    // a plain AdSize(320, 0).
    return AdSize(width, 0, Type::AnchoredAdaptive);
}

}  // namespace gma
