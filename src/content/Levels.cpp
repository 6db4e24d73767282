/*
 * Builds the race courses for levels 1 to 10 as plain data: a speed, opponents, in most levels a
 * look, and a row of roofs that carry their features. LevelCourse picks the builder; each builder
 * fills a fresh Course, so nothing is shared or kept between calls. Levels 3 to 10 pass their
 * finished roof list through Stagger, and levels 2 to 10 then go through WithSpeedStrips, while
 * level 1 is returned as written. A feature's position counts metres along its own roof. The
 * features of a roof are not sorted by position, because both passes append theirs at the end, so
 * code that reads them cannot count on rising order.
 */
#include "content/Levels.h"

#include <initializer_list>

namespace content {

namespace {
using K = FeatureKind;
// Only some kinds give `length` a meaning: LongSlide and Zipline use it as the stretch they cover
// from `at` on, WallRun as a spacing. Point-like kinds such as Hurdle leave it at 0.
Feature At(K kind, float at, float length = 0.f) {
    return {.kind = kind, .at = at, .length = length};
}
// The hint number goes into its own field, and 0 is an ordinary number here: level 1 places hint
// 0. Whether a feature is a hint therefore has to be told from `kind`, not from a nonzero `hint`.
Feature HintAt(int number, float at) {
    return {.kind = K::Hint, .at = at, .hint = number};
}
Feature CoinsAt(float at, int count) {
    return {.kind = K::Coins, .at = at, .count = count};
}
// A wall run belongs to the roof as a whole, so `at` stays 0 and does not mark a spot on it. The
// spacing travels in `length`, which must not be added to `at` as it is for a slide. Levels 4 to
// 10 go from 7 m down to 4.5 m; level 1 uses At directly and leaves the spacing 0.
Feature WallRunOf(float spacing) {
    return {.kind = K::WallRun, .at = 0.f, .length = spacing};
}
// The usual checkpoint, 6 m in. Roofs that follow a zipline in levels 3 to 10 do not use it but
// set their own at 10 or 12 m, beyond the point where the zipline comes down.
Feature Cp() {
    return At(K::Checkpoint, 6.f);
}
using engine::Color;

// Opponent speeds around the player's: `offsets` per opponent, metres per second.
std::vector<OpponentSpec> Field(float speed, std::initializer_list<float> offsets) {
    std::vector<OpponentSpec> field;
    // One opponent per offset, in the order given, so the length of the list sets the size of the
    // field. Callers shift `speed` first to make the whole field faster or slower: 7.85 with
    // offsets 0.4 and -0.6 gives 8.25 and 7.25.
    for (float o : offsets) field.push_back({.speed = speed + o});
    return field;
}
// Moves the roofs after the start roof sideways (`xs`, one per roof, in order) and narrows them to
// `width` (0: keep), so that later courses ask for more steering. A roof after a wall run keeps the
// wall run's line: walls reaching over a landing roof set to one side stop the runners there.
// Opponents steer only toward the landing pads of the last checkpoint they passed, so the start
// roof gets one too.
void Stagger(Course& c, std::initializer_list<float> xs, float width = 0.f) {
    // front() on an empty list is undefined, so this has to come first. It also means that a call
    // made before the roofs are filled in does nothing at all.
    if (c.roofs.empty()) return;
    // This is appended on each call, so a second Stagger on the same course would leave two
    // checkpoints on the start roof.
    c.roofs.front().features.push_back(At(K::Checkpoint, 5.f));
    // Starts at 1 so that the start roof keeps its own position and width. The first value in `xs`
    // belongs to the second roof: a course of seven roofs takes six values.
    size_t k = 1;
    for (float x : xs) {
        // Surplus values are dropped. With too few values the remaining roofs keep both their
        // sideways position and their width, so a roof added to a course also needs a value here
        // to be narrowed.
        if (k >= c.roofs.size()) break;
        c.roofs[k].x = x;
        // The 0 that means "keep" is stored as it is and not resolved here; whatever reads the
        // roof has to treat it as the default width.
        c.roofs[k].width = width;
        ++k;
    }
}
}  // namespace

Course Level1Course() {
    Course c;
    c.name = "Level1";
    c.speed = 7.f;
    // Set speeds written out by hand instead of through Field; all five stay below the course
    // speed of 7.
    c.opponents = {{6.4f}, {5.6f}, {6.8f}, {5.4f}, {6.2f}};
    // A field that is left out keeps the default from Roof, which is why the first roof names no
    // gap and the third only a rise. Designated initializers must follow the order in which the
    // struct declares its members, so length, gapBefore, rise and features cannot be swapped
    // around.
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

namespace {

// Morning: short gaps, one climb, the first glass pane.
Course Level2Course() {
    Course c;
    c.name = "Level2";
    c.speed = 7.f;
    // Field reads c.speed, so the speed must be assigned before this line; the same holds in the
    // builders below. The base is 5.35 and the opponents get 5.55, 4.65, 5.85, 5.05 and 4.35, all
    // slower than the player's 7.
    c.opponents = Field(c.speed - 1.65f, {0.2f, -0.7f, 0.5f, -0.3f, -1.0f});
    c.look = {.skyTop = {0.35f, 0.55f, 0.85f, 1.f},
              .skyHorizon = {0.95f, 0.85f, 0.72f, 1.f},
              .ambient = {0.55f, 0.52f, 0.5f, 1.f},
              .sunColor = {1.f, 0.86f, 0.68f, 1.f},
              .sunIntensity = 1.f,
              .sunPitch = 22.f,
              .sunYaw = -40.f,
              .fogStart = 50.f,
              .fogEnd = 280.f,
              .facadeTint = {0.86f, 0.78f, 0.68f, 1.f}};
    // The third and sixth roofs bring their own SideBooster. WithSpeedStrips fills the others
    // after the start roof: the second gets a strip at 14 m, the fourth at 10, the fifth at 16 and
    // the last at 10.
    c.roofs = {
        {.length = 30.f, .features = {At(K::Hurdle, 12.f), CoinsAt(16.f, 4)}},
        {.length = 28.f, .gapBefore = 4.f, .features = {Cp(), At(K::SlideBar, 10.f), At(K::Hurdle, 20.f)}},
        {.length = 26.f, .gapBefore = 4.5f, .features = {Cp(), At(K::Vault, 12.f), At(K::SideBooster, 19.f)}},
        {.length = 30.f,
         .gapBefore = 3.f,
         .rise = 2.5f,
         .features = {Cp(), CoinsAt(8.f, 4), At(K::Hurdle, 18.f)}},
        {.length = 30.f, .gapBefore = 5.f, .features = {Cp(), At(K::SlideBar, 12.f), At(K::Glass, 22.f)}},
        {.length = 26.f, .gapBefore = 4.f, .features = {Cp(), At(K::SideBooster, 10.f), At(K::Hurdle, 18.f)}},
        {.length = 34.f, .gapBefore = 4.5f, .features = {Cp(), CoinsAt(8.f, 4), At(K::Finish, 26.f)}},
    };
    return c;
}

// Noon haze: a zipline over a wide street, a booster gap.
Course Level3Course() {
    Course c;
    c.name = "Level3";
    c.speed = 7.2f;
    // The base of 7.3 gives 6.9, 7.9, 6.4, 7.4 and 7.1, so two opponents are set faster than the
    // player's 7.2 and three slower.
    c.opponents = Field(c.speed + 0.10f, {-0.4f, 0.6f, -0.9f, 0.1f, -0.2f});
    c.look = {.skyTop = {0.45f, 0.6f, 0.8f, 1.f},
              .skyHorizon = {0.88f, 0.9f, 0.88f, 1.f},
              .ambient = {0.6f, 0.6f, 0.6f, 1.f},
              .sunColor = {1.f, 1.f, 0.95f, 1.f},
              .sunIntensity = 1.15f,
              .sunPitch = 70.f,
              .sunYaw = 10.f,
              .fogStart = 30.f,
              .fogEnd = 220.f,
              .roofTexture = "tarpaper",
              .roofTint = {0.75f, 0.75f, 0.75f, 1.f},
              .facadeTint = {0.82f, 0.82f, 0.8f, 1.f}};
    // Lengths and gaps have to be changed together with the features near an edge. The zipline
    // runs from 22 to 44 m while its roof and the next gap take 36 + 6 = 42 m, so it ends 2 m into
    // the next roof, before the checkpoint at 10 m. A Booster stands 3 m before the far edge, here
    // 27 of 30, and leads into a wide gap, here 7 m; the other courses keep that 3 m too.
    c.roofs = {
        {.length = 28.f, .features = {At(K::Hurdle, 12.f), CoinsAt(15.f, 4)}},
        {.length = 30.f, .gapBefore = 4.5f, .features = {Cp(), At(K::Vault, 10.f), At(K::SlideBar, 20.f)}},
        {.length = 36.f, .gapBefore = 5.f, .features = {Cp(), CoinsAt(6.f, 4), At(K::Zipline, 22.f, 22.f)}},
        {.length = 30.f,
         .gapBefore = 6.f,
         .features = {At(K::Checkpoint, 10.f), At(K::Hurdle, 16.f), At(K::Booster, 27.f)}},
        {.length = 30.f, .gapBefore = 7.f, .features = {Cp(), At(K::Glass, 12.f), At(K::SideBooster, 20.f)}},
        {.length = 24.f, .gapBefore = 3.f, .rise = 2.8f, .features = {Cp(), At(K::SlideBar, 12.f)}},
        {.length = 32.f, .gapBefore = 5.f, .features = {Cp(), CoinsAt(8.f, 5), At(K::Finish, 24.f)}},
    };
    // Width 0 leaves the roofs at their default width; only their sideways positions change.
    Stagger(c, {0.f, 1.f, -1.f, 0.f, 1.f, 0.f}, 0.f);
    return c;
}

// Golden hour: the first real wall run, slow motion over it, two climbs.
Course Level4Course() {
    Course c;
    c.name = "Level4";
    c.speed = 7.4f;
    c.opponents = Field(c.speed + 0.45f, {0.4f, -0.6f, 0.f, -1.1f, 0.7f});
    c.look = {.skyTop = {0.3f, 0.38f, 0.7f, 1.f},
              .skyHorizon = {1.f, 0.7f, 0.42f, 1.f},
              .ambient = {0.6f, 0.48f, 0.4f, 1.f},
              .sunColor = {1.f, 0.72f, 0.42f, 1.f},
              .sunIntensity = 1.1f,
              .sunPitch = 14.f,
              .sunYaw = 60.f,
              .fogStart = 45.f,
              .fogEnd = 260.f,
              .roofTint = {0.7f, 0.6f, 0.55f, 1.f},
              .facadeTint = {0.9f, 0.72f, 0.58f, 1.f}};
    // The slow motion sits 2 m before the far edge of the wall run's roof, 30 of 32, so that it is
    // met just ahead of the 7 m gap. The other courses that pair the two keep the same 2 m.
    c.roofs = {
        {.length = 30.f, .features = {At(K::SlideBar, 12.f), CoinsAt(16.f, 4)}},
        {.length = 26.f, .gapBefore = 3.f, .rise = 3.f, .features = {Cp(), At(K::Hurdle, 12.f)}},
        {.length = 32.f,
         .gapBefore = 5.f,
         .features = {Cp(), At(K::Vault, 10.f), HintAt(4, 20.f), At(K::SlowMotion, 30.f), WallRunOf(7.f)}},
        {.length = 30.f, .gapBefore = 7.f, .features = {Cp(), At(K::Glass, 14.f)}},
        {.length = 28.f,
         .gapBefore = 3.f,
         .rise = 3.f,
         .features = {Cp(), CoinsAt(6.f, 4), At(K::Booster, 25.f)}},
        {.length = 30.f, .gapBefore = 7.5f, .features = {Cp(), At(K::Hurdle, 10.f), At(K::SlideBar, 20.f)}},
        {.length = 36.f, .gapBefore = 5.f, .features = {Cp(), CoinsAt(8.f, 5), At(K::Finish, 28.f)}},
    };
    // The third roof carries the wall run, so it and the fourth share x = -1. Inserting a roof
    // shifts the values after it and can break such a pair.
    Stagger(c, {1.f, -1.f, -1.f, 1.5f, -1.f, 0.f}, 9.f);
    return c;
}

// Dusk: longer, a zipline, glass and boosters in a row.
Course Level5Course() {
    Course c;
    c.name = "Level5";
    c.speed = 7.6f;
    // The base of 8.2 puts four of the five opponents above the player's 7.6; only the third, at
    // 7.4, is slower.
    c.opponents = Field(c.speed + 0.60f, {-0.3f, 0.3f, -0.8f, 0.6f, -0.1f});
    c.look = {.skyTop = {0.2f, 0.2f, 0.48f, 1.f},
              .skyHorizon = {0.85f, 0.5f, 0.55f, 1.f},
              .ambient = {0.45f, 0.4f, 0.5f, 1.f},
              .sunColor = {1.f, 0.6f, 0.5f, 1.f},
              .sunIntensity = 0.9f,
              .sunPitch = 8.f,
              .sunYaw = -70.f,
              .fogStart = 40.f,
              .fogEnd = 240.f,
              .roofTexture = "tarpaper",
              .roofTint = {0.6f, 0.55f, 0.6f, 1.f},
              .facadeTint = {0.7f, 0.6f, 0.68f, 1.f}};
    c.roofs = {
        {.length = 30.f, .features = {At(K::Hurdle, 10.f), At(K::SlideBar, 20.f)}},
        {.length = 30.f, .gapBefore = 5.f, .features = {Cp(), At(K::Glass, 10.f), At(K::Booster, 27.f)}},
        {.length = 28.f, .gapBefore = 8.f, .features = {Cp(), At(K::Vault, 10.f), CoinsAt(14.f, 4)}},
        {.length = 24.f, .gapBefore = 3.f, .rise = 3.2f, .features = {Cp(), At(K::Glass, 12.f)}},
        {.length = 40.f,
         .gapBefore = 5.5f,
         .features = {Cp(), At(K::LongSlide, 6.f, 8.f), At(K::Zipline, 26.f, 22.f)}},
        {.length = 30.f,
         .gapBefore = 6.f,
         .features = {At(K::Checkpoint, 10.f), At(K::Hurdle, 16.f), At(K::Booster, 27.f)}},
        {.length = 30.f, .gapBefore = 8.f, .features = {Cp(), At(K::SlideBar, 10.f), At(K::Glass, 20.f)}},
        {.length = 36.f, .gapBefore = 5.5f, .features = {Cp(), CoinsAt(8.f, 5), At(K::Finish, 28.f)}},
    };
    Stagger(c, {1.5f, -1.5f, 0.f, 0.f, 2.f, -1.f, 0.f}, 8.f);
    return c;
}

// Night: the city lit, a narrow wall run, more glass.
Course Level6Course() {
    Course c;
    c.name = "Level6";
    c.speed = 7.8f;
    // The shift is negative here, unlike in levels 5 and 7: 8.1, 7.1, 7.8, 6.7 and 7.6 against the
    // player's 7.8, so only one opponent is set faster.
    c.opponents = Field(c.speed - 0.20f, {0.5f, -0.5f, 0.2f, -0.9f, 0.f});
    c.look = {.skyTop = {0.03f, 0.04f, 0.12f, 1.f},
              .skyHorizon = {0.16f, 0.18f, 0.32f, 1.f},
              .ambient = {0.3f, 0.32f, 0.45f, 1.f},
              .sunColor = {0.6f, 0.7f, 1.f, 1.f},
              .sunIntensity = 0.7f,
              .sunPitch = 40.f,
              .sunYaw = 120.f,
              .fogStart = 30.f,
              .fogEnd = 200.f,
              .roofTint = {0.45f, 0.45f, 0.55f, 1.f},
              .facadeTint = {0.5f, 0.5f, 0.6f, 1.f},
              .night = true};
    c.roofs = {
        {.length = 30.f, .features = {At(K::Hurdle, 10.f), At(K::Vault, 20.f)}},
        {.length = 28.f, .gapBefore = 5.f, .features = {Cp(), At(K::Glass, 12.f), At(K::SideBooster, 20.f)}},
        {.length = 30.f,
         .gapBefore = 3.f,
         .rise = 3.5f,
         .features = {Cp(), At(K::SlideBar, 14.f), WallRunOf(6.f)}},
        {.length = 28.f, .gapBefore = 7.5f, .features = {Cp(), At(K::Glass, 10.f), At(K::Booster, 25.f)}},
        {.length = 30.f, .gapBefore = 8.5f, .features = {Cp(), CoinsAt(8.f, 4), At(K::Hurdle, 18.f)}},
        {.length = 36.f,
         .gapBefore = 5.f,
         .features = {Cp(), At(K::Glass, 10.f), At(K::Zipline, 22.f, 22.f)}},
        {.length = 30.f, .gapBefore = 6.f, .features = {At(K::Checkpoint, 10.f), At(K::SlideBar, 16.f)}},
        {.length = 34.f, .gapBefore = 6.f, .features = {Cp(), CoinsAt(8.f, 5), At(K::Finish, 26.f)}},
    };
    Stagger(c, {-2.f, 0.f, 0.f, -1.5f, 0.f, 2.f, 0.f}, 8.f);
    return c;
}

// Rain-grey: low fog, long slides, two booster gaps.
Course Level7Course() {
    Course c;
    c.name = "Level7";
    c.speed = 8.f;
    // From here the smallest offset no longer brings an opponent below the player: the slowest is
    // 8.95 - 0.7 = 8.25 against 8.
    c.opponents = Field(c.speed + 0.95f, {-0.2f, 0.4f, -0.7f, 0.1f, -0.4f});
    c.look = {.skyTop = {0.4f, 0.44f, 0.5f, 1.f},
              .skyHorizon = {0.62f, 0.65f, 0.68f, 1.f},
              .ambient = {0.5f, 0.52f, 0.56f, 1.f},
              .sunColor = {0.85f, 0.88f, 0.95f, 1.f},
              .sunIntensity = 0.8f,
              .sunPitch = 60.f,
              .sunYaw = 0.f,
              .fogStart = 15.f,
              .fogEnd = 150.f,
              .roofTexture = "metal",
              .roofTint = {0.6f, 0.62f, 0.66f, 1.f},
              .facadeTint = {0.62f, 0.64f, 0.66f, 1.f}};
    // The fifth roof ends up without a speed strip. Its checkpoint, long slide (12 to 20 m) and
    // glass at 24 m block every spot tried from 8 to 24 m.
    c.roofs = {
        {.length = 32.f, .features = {At(K::LongSlide, 8.f, 8.f), At(K::Hurdle, 24.f)}},
        {.length = 30.f, .gapBefore = 5.5f, .features = {Cp(), At(K::Vault, 10.f), At(K::Booster, 27.f)}},
        {.length = 30.f, .gapBefore = 8.5f, .features = {Cp(), At(K::Glass, 10.f), At(K::SlideBar, 20.f)}},
        {.length = 26.f,
         .gapBefore = 3.f,
         .rise = 3.6f,
         .features = {Cp(), CoinsAt(6.f, 4), At(K::Booster, 23.f)}},
        {.length = 30.f,
         .gapBefore = 9.f,
         .features = {Cp(), At(K::LongSlide, 12.f, 8.f), At(K::Glass, 24.f)}},
        {.length = 32.f, .gapBefore = 6.f, .features = {Cp(), At(K::SlowMotion, 30.f), WallRunOf(6.f)}},
        {.length = 30.f, .gapBefore = 8.f, .features = {Cp(), At(K::Hurdle, 10.f), At(K::SideBooster, 18.f)}},
        {.length = 36.f, .gapBefore = 6.f, .features = {Cp(), CoinsAt(8.f, 5), At(K::Finish, 28.f)}},
    };
    Stagger(c, {2.f, -1.f, 0.f, 2.5f, 0.f, 0.f, 0.f}, 7.5f);
    return c;
}

// Dawn: higher walls, a climb in two steps, wide gaps.
Course Level8Course() {
    Course c;
    c.name = "Level8";
    c.speed = 8.2f;
    c.opponents = Field(c.speed + 1.60f, {0.6f, -0.3f, 0.9f, 0.2f, -0.6f});
    c.look = {.skyTop = {0.45f, 0.45f, 0.75f, 1.f},
              .skyHorizon = {1.f, 0.75f, 0.75f, 1.f},
              .ambient = {0.58f, 0.5f, 0.56f, 1.f},
              .sunColor = {1.f, 0.8f, 0.8f, 1.f},
              .sunIntensity = 1.f,
              .sunPitch = 12.f,
              .sunYaw = -20.f,
              .fogStart = 40.f,
              .fogEnd = 250.f,
              .roofTexture = "bricks",
              .roofTint = {0.85f, 0.75f, 0.72f, 1.f},
              .facadeTint = {0.92f, 0.8f, 0.8f, 1.f}};
    // The climb in two steps is the second and third roofs: each rises 3.5 m over the one before,
    // 7 m in all, and the gap of 0 puts the second wall directly at the end of the 20 m roof.
    c.roofs = {
        {.length = 30.f, .features = {At(K::Vault, 10.f), At(K::Glass, 20.f)}},
        {.length = 20.f, .gapBefore = 3.f, .rise = 3.5f, .features = {Cp(), HintAt(5, 8.f)}},
        {.length = 28.f, .gapBefore = 0.f, .rise = 3.5f, .features = {Cp(), At(K::Hurdle, 14.f)}},
        {.length = 30.f, .gapBefore = 6.f, .features = {Cp(), At(K::Glass, 10.f), At(K::Booster, 27.f)}},
        {.length = 30.f, .gapBefore = 9.f, .features = {Cp(), At(K::SlideBar, 10.f), At(K::Glass, 20.f)}},
        {.length = 40.f, .gapBefore = 6.f, .features = {Cp(), CoinsAt(6.f, 4), At(K::Zipline, 26.f, 24.f)}},
        {.length = 30.f,
         .gapBefore = 6.f,
         .features = {At(K::Checkpoint, 12.f), At(K::Vault, 18.f), WallRunOf(5.5f)}},
        {.length = 28.f, .gapBefore = 7.f, .features = {Cp(), At(K::Glass, 12.f), At(K::Booster, 25.f)}},
        {.length = 36.f, .gapBefore = 9.f, .features = {Cp(), CoinsAt(8.f, 5), At(K::Finish, 28.f)}},
    };
    Stagger(c, {2.f, 2.f, -1.5f, 1.f, 0.f, 0.f, 0.f, 0.f}, 7.f);
    return c;
}

// Storm: long, narrow wall runs in slow motion, glass everywhere.
Course Level9Course() {
    Course c;
    c.name = "Level9";
    c.speed = 8.4f;
    c.opponents = Field(c.speed + 0.10f, {0.2f, 0.8f, -0.3f, 1.0f, -0.5f});
    c.look = {.skyTop = {0.18f, 0.24f, 0.24f, 1.f},
              .skyHorizon = {0.45f, 0.52f, 0.48f, 1.f},
              .ambient = {0.4f, 0.46f, 0.44f, 1.f},
              .sunColor = {0.8f, 0.95f, 0.85f, 1.f},
              .sunIntensity = 0.85f,
              .sunPitch = 35.f,
              .sunYaw = 150.f,
              .fogStart = 20.f,
              .fogEnd = 170.f,
              .roofTexture = "metal",
              .roofTint = {0.5f, 0.56f, 0.54f, 1.f},
              .facadeTint = {0.55f, 0.6f, 0.58f, 1.f}};
    c.roofs = {
        {.length = 30.f, .features = {At(K::Hurdle, 10.f), At(K::Glass, 20.f)}},
        {.length = 30.f,
         .gapBefore = 6.f,
         .features = {Cp(), At(K::SlideBar, 10.f), At(K::SlowMotion, 28.f), WallRunOf(5.f)}},
        {.length = 28.f, .gapBefore = 7.f, .features = {Cp(), At(K::Glass, 10.f), At(K::Booster, 25.f)}},
        {.length = 26.f, .gapBefore = 9.f, .features = {Cp(), At(K::Vault, 10.f), At(K::Glass, 18.f)}},
        {.length = 24.f, .gapBefore = 3.f, .rise = 4.f, .features = {Cp(), CoinsAt(6.f, 4)}},
        {.length = 40.f,
         .gapBefore = 6.f,
         .features = {Cp(), At(K::LongSlide, 6.f, 8.f), At(K::Zipline, 26.f, 24.f)}},
        {.length = 30.f,
         .gapBefore = 6.f,
         .features = {At(K::Checkpoint, 12.f), At(K::Glass, 18.f), At(K::Booster, 27.f)}},
        {.length = 30.f,
         .gapBefore = 9.5f,
         .features = {Cp(), At(K::SlideBar, 10.f), At(K::SlowMotion, 28.f), WallRunOf(5.f)}},
        {.length = 28.f, .gapBefore = 7.f, .features = {Cp(), At(K::Glass, 12.f), At(K::SideBooster, 20.f)}},
        {.length = 36.f, .gapBefore = 6.f, .features = {Cp(), CoinsAt(8.f, 5), At(K::Finish, 28.f)}},
    };
    // Both wall runs, on the second and eighth roofs, and the roofs they land on stay at x = 0;
    // the sideways steps of 2.5 and -2 are kept to other roofs.
    Stagger(c, {0.f, 0.f, 2.5f, 0.f, 0.f, 2.5f, 0.f, 0.f, -2.f}, 6.5f);
    return c;
}

// Midnight finale: everything, the longest course.
Course Level10Course() {
    Course c;
    c.name = "Level10";
    c.speed = 8.6f;
    // The base of 10.2 gives speeds from 9.8 to 11.3, so even the slowest opponent is set 1.2
    // above the player.
    c.opponents = Field(c.speed + 1.60f, {0.9f, 0.3f, 1.1f, -0.4f, 0.5f});
    c.look = {.skyTop = {0.05f, 0.02f, 0.1f, 1.f},
              .skyHorizon = {0.3f, 0.12f, 0.32f, 1.f},
              .ambient = {0.36f, 0.3f, 0.45f, 1.f},
              .sunColor = {0.85f, 0.6f, 1.f, 1.f},
              .sunIntensity = 0.75f,
              .sunPitch = 45.f,
              .sunYaw = -120.f,
              .fogStart = 30.f,
              .fogEnd = 210.f,
              .roofTexture = "tarpaper",
              .roofTint = {0.45f, 0.4f, 0.52f, 1.f},
              .facadeTint = {0.45f, 0.42f, 0.55f, 1.f},
              .night = true};
    c.roofs = {
        {.length = 30.f, .features = {At(K::Hurdle, 10.f), At(K::SlideBar, 20.f)}},
        {.length = 28.f, .gapBefore = 6.f, .features = {Cp(), At(K::Glass, 10.f), At(K::Booster, 25.f)}},
        {.length = 26.f, .gapBefore = 9.f, .features = {Cp(), At(K::Vault, 12.f)}},
        {.length = 20.f, .gapBefore = 3.f, .rise = 4.f, .features = {Cp()}},
        {.length = 30.f,
         .gapBefore = 0.f,
         .rise = 3.f,
         .features = {Cp(), At(K::Glass, 14.f), At(K::SlowMotion, 28.f), WallRunOf(5.f)}},
        {.length = 40.f,
         .gapBefore = 8.f,
         .features = {Cp(), At(K::LongSlide, 12.f, 8.f), At(K::Zipline, 26.f, 24.f)}},
        {.length = 30.f,
         .gapBefore = 6.f,
         .features = {At(K::Checkpoint, 12.f), At(K::Glass, 18.f), At(K::Booster, 27.f)}},
        {.length = 28.f, .gapBefore = 9.5f, .features = {Cp(), At(K::SlideBar, 10.f), At(K::Glass, 20.f)}},
        {.length = 30.f,
         .gapBefore = 7.f,
         .features = {Cp(), At(K::Vault, 10.f), At(K::SlowMotion, 28.f), WallRunOf(4.5f)}},
        {.length = 28.f, .gapBefore = 10.f, .features = {Cp(), At(K::Glass, 10.f), At(K::Booster, 25.f)}},
        {.length = 40.f, .gapBefore = 9.f, .features = {Cp(), CoinsAt(8.f, 6), At(K::Finish, 32.f)}},
    };
    // The ninth roof's wall run stands at x = 3, so the tenth repeats the 3. The gap between those
    // two is 10 m, the widest in these courses.
    Stagger(c, {-2.5f, 0.5f, 0.f, 0.f, 0.f, -3.f, 0.f, 3.f, 3.f, 0.f}, 6.f);
    return c;
}

// A speed strip on every roof after the start roof that has none and room for one, unless the next
// roof stands higher: a runner that comes at a wall faster meets it lower in its jump and has to
// climb, which costs the speed again. The strips lie in a lane off the centre line (see the race
// builder), so they are the line a better player takes. The spot is the first one from 8 m in
// that keeps clear of the roof's moves, slides, zipline and flag.
Course WithSpeedStrips(Course c) {
    // kClear is the distance kept on both sides of a feature, kFrom the first spot tried and
    // kToEnd the stretch left free before the far edge. A 28 m roof is tried at 8, 10 and so on up
    // to 22 m; a roof under 14 m has no spot to try.
    constexpr float kClear = 3.5f, kFrom = 8.f, kToEnd = 6.f, kStep = 2.f;
    for (size_t k = 1; k < c.roofs.size(); ++k) {
        Roof& roof = c.roofs[k];
        bool has = false;
        for (const Feature& f : roof.features) has |= f.kind == K::SideBooster;
        // The bounds test must come first, since the last roof has none after it. A rise of up to
        // kStepHeight does not count as a wall and leaves the roof eligible.
        bool wallAhead = k + 1 < c.roofs.size() && c.roofs[k + 1].rise > kStepHeight;
        if (has || wallAhead) continue;
        for (float at = kFrom; at <= roof.length - kToEnd; at += kStep) {
            bool clear = true;
            for (const Feature& f : roof.features) {
                // Coins and hints do not stand in a runner's way, and a wall run has no spot on
                // the roof, so a strip may share their place.
                if (f.kind == K::Coins || f.kind == K::Hint || f.kind == K::WallRun) continue;
                float from = f.at, to = f.at;
                // Slides and ziplines block their whole stretch: a long slide at 6 m with length 8
                // rules out everything between 2.5 and 17.5 m. Point features block only 3.5 m to
                // either side.
                if (f.kind == K::LongSlide || f.kind == K::Zipline) to += f.length;
                if (at > from - kClear && at < to + kClear) clear = false;
            }
            if (!clear) continue;
            // Appending may move the feature list in memory, which is harmless only because the
            // loop over it has already ended. Without the break the search would go on and put
            // further strips on the same roof.
            roof.features.push_back(At(K::SideBooster, at));
            break;
        }
    }
    return c;
}

}  // namespace

// Any number outside 2 to 10, including 0 and negatives, gives the level 1 course. A new level
// needs its own case here, or it silently plays as level 1.
Course LevelCourse(int level) {
    switch (level) {
        case 2:
            return WithSpeedStrips(Level2Course());
        case 3:
            return WithSpeedStrips(Level3Course());
        case 4:
            return WithSpeedStrips(Level4Course());
        case 5:
            return WithSpeedStrips(Level5Course());
        case 6:
            return WithSpeedStrips(Level6Course());
        case 7:
            return WithSpeedStrips(Level7Course());
        case 8:
            return WithSpeedStrips(Level8Course());
        case 9:
            return WithSpeedStrips(Level9Course());
        case 10:
            return WithSpeedStrips(Level10Course());
        default:
            return Level1Course();
    }
}

}  // namespace content
