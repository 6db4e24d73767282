#include "content/Levels.h"

namespace content {

namespace {
using K = FeatureKind;
Feature At(K kind, float at, float length = 0.f) {
    return {.kind = kind, .at = at, .length = length};
}
Feature HintAt(int number, float at) {
    return {.kind = K::Hint, .at = at, .hint = number};
}
Feature CoinsAt(float at, int count) {
    return {.kind = K::Coins, .at = at, .count = count};
}
}  // namespace

Course Level1Course() {
    Course c;
    c.name = "Level1";
    c.speed = 7.f;
    c.opponents = {{7.0f}, {6.2f}, {7.4f}, {6.0f}, {6.8f}};
    c.roofs = {
        {.length = 34.f,
         .features = {HintAt(2, 8.f), At(K::Hurdle, 14.f), HintAt(0, 24.f), CoinsAt(17.f, 4)}},
        {.length = 30.f,
         .gapBefore = 3.5f,
         .features = {At(K::Checkpoint, 2.f), HintAt(1, 6.f), At(K::SlideBar, 12.f), At(K::SideBooster, 19.f),
                      CoinsAt(21.f, 3), HintAt(5, 26.f)}},
        {.length = 28.f,
         .rise = 2.5f,
         .features = {At(K::Checkpoint, 2.f), HintAt(3, 4.f), At(K::Vault, 11.f), At(K::Booster, 25.f)}},
        {.length = 34.f,
         .gapBefore = 6.f,
         .features = {At(K::Checkpoint, 2.f), At(K::LongSlide, 7.f, 8.f), At(K::Glass, 22.f), HintAt(4, 27.f),
                      At(K::SlowMotion, 32.f), At(K::WallRun, 0.f)}},
        {.length = 40.f,
         .gapBefore = 4.f,
         .features = {At(K::Checkpoint, 2.f), HintAt(7, 8.f), CoinsAt(12.f, 5), At(K::Zipline, 26.f, 20.f)}},
        {.length = 30.f,
         .gapBefore = 4.f,
         .features = {At(K::Checkpoint, 5.f), HintAt(8, 9.f), CoinsAt(13.f, 3), At(K::Finish, 22.f)}},
    };
    return c;
}

}  // namespace content
