#pragma once
// A rooftop course as data: roofs laid one after another along +Z with gaps between them, and
// features placed on the roof before them. RaceScene turns a course into a level scene.
//
// Positions along the course are metres. A roof's top is the previous roof's top plus `rise`: a
// rise above kStepHeight is a wall the runners climb. A feature's `at` counts from the start of the
// roof it stands on.
#include <string>
#include <vector>

#include "engine/present/Color.h"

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
    WallRun,      // side walls over the gap after this roof; `length` > 0: the walls' spacing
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
    float x = 0.f;      // centre line
    float width = 0.f;  // across the course; 0: the course's width
    std::vector<Feature> features;
};

struct OpponentSpec {
    float speed = 7.f;
    float jumpStrength = 6.5f;
};

// How a course looks: time of day through the sky, the sun and the fog, and the roofs' surface.
struct CourseLook {
    engine::Color skyTop{0.24f, 0.46f, 0.84f, 1.f};
    engine::Color skyHorizon{0.8f, 0.87f, 0.95f, 1.f};  // the fog fades to it
    engine::Color ambient{0.5f, 0.53f, 0.6f, 1.f};
    engine::Color sunColor{1.f, 0.95f, 0.86f, 1.f};
    float sunIntensity = 1.05f;  // the level controller's light amount
    float sunPitch = 50.f, sunYaw = 30.f;
    float fogStart = 40.f, fogEnd = 260.f;
    std::string roofTexture = "concrete";
    engine::Color roofTint{0.55f, 0.55f, 0.6f, 1.f};
    engine::Color facadeTint{0.8f, 0.78f, 0.74f, 1.f};  // the city's buildings
    bool night = false;                                 // more lit windows, dark skyline
};

struct Course {
    std::string name;
    CourseLook look;
    float width = 10.f;
    float speed = 7.f;  // the player's forward speed
    std::vector<OpponentSpec> opponents;
    std::vector<Roof> roofs;
};

inline float RoofWidth(const Course& course, const Roof& roof) {
    return roof.width > 0.f ? roof.width : course.width;
}

}  // namespace content
