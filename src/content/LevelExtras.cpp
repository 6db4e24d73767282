#include "content/LevelExtras.h"

namespace content {

RaceExtras Level1Extras() {
    using Kind = ZonePlacement::Kind;
    return {.caption = "LEVEL 1",
            .zones = {{.kind = Kind::Character, .roof = 1, .at = 8.f, .offer = 3},
                      {.kind = Kind::Environment, .roof = 4, .at = 21.f}}};
}

}  // namespace content
