/*
 * Looks up by level number a caption and the zones to place, each given as a roof index and a
 * distance on that roof; a level without its own case gets the caption and no zones.
 */
#include "content/LevelExtras.h"

#include <fmt/format.h>

namespace content {

RaceExtras Level1Extras() {
    using Kind = ZonePlacement::Kind;
    return {.caption = "LEVEL 1",
            .zones = {{.kind = Kind::Character, .roof = 1, .at = 8.f, .offer = 3},
                      {.kind = Kind::Environment, .roof = 4, .at = 21.f}}};
}

RaceExtras LevelExtras(int level) {
    using Kind = ZonePlacement::Kind;
    if (level == 1) return Level1Extras();
    RaceExtras extras{.caption = fmt::format("LEVEL {}", level)};
    switch (level) {
        case 3:
            // Roof 0 is the start roof, whose hurdle stands at 12, so 23 is past it.
            extras.zones = {{.kind = Kind::Character, .roof = 0, .at = 23.f, .offer = 7}};
            break;
        case 6:
            extras.zones = {{.kind = Kind::Environment, .roof = 4, .at = 25.f}};
            break;
        case 9:
            extras.zones = {{.kind = Kind::Character, .roof = 4, .at = 17.f, .offer = 14},
                            {.kind = Kind::Environment, .roof = 0, .at = 26.f}};
            break;
        default:
            break;
    }
    return extras;
}

}  // namespace content
