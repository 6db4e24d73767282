#pragma once
// A rooftop course as data: roofs laid one after another along +Z with gaps between them, and
// features placed on the roof before them. RaceScene turns a course into a level scene.
//
// Positions along the course are metres. A roof's top is the previous roof's top plus `rise`: a
// rise above kStepHeight is a wall the runners climb. A feature's `at` counts from the start of the
// roof it stands on.
#include <string>
#include <vector>

namespace content {

inline constexpr float kStepHeight = 0.45f;

enum class FeatureKind {
    Hurdle,       // a low bar to jump over
    SlideBar,     // a bar overhead to slide under
    LongSlide,    // a long low canopy to slide under (`length`)
    Booster,      // a pad that throws the runner over the next gap
    SideBooster,  // a speed strip
    Vault,        // a block to vault
    Glass,        // a glass pane that shatters
    SlowMotion,   // slow motion for the next gap
    Hint,         // a tutorial hint (`hint`: its number)
    Zipline,      // a zipline of `length` from its foot at `at`, level
    WallRun,      // side walls over the gap after this roof
    Checkpoint,   // a respawn point; its landing pads are on the next roof
    Coins,        // a row of `count` coins
    Finish,       // the finish flag
};

struct Feature {
    FeatureKind kind;
    float at = 0.f;
    float length = 0.f;
    int hint = 0;
    int count = 0;
};

struct Roof {
    float length = 20.f;
    float gapBefore = 0.f;  // empty space between the previous roof and this one
    float rise = 0.f;
    float x = 0.f;  // centre line
    std::vector<Feature> features;
};

struct OpponentSpec {
    float speed = 7.f;
    float jumpStrength = 6.5f;
};

struct Course {
    std::string name;
    float width = 10.f;
    float speed = 7.f;  // the player's forward speed
    std::vector<OpponentSpec> opponents;
    std::vector<Roof> roofs;
};

}  // namespace content
