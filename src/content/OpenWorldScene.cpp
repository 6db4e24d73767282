/*
 * Puts together a playable open-world city: a grid of streets with buildings, walls, crates and
 * coins, a runner, the interface, a list of challenges, a gate, a sun and a camera. The chosen
 * world picks a theme and a random seed, and these two decide how the city looks and where things
 * stand. The build order matters: the runner comes before the confetti and the camera that hang on
 * its position, and the interface before the challenges, which write to its timer text. Each
 * challenge is a separate inactive object handed to the game manager, with its checkpoints linked
 * one to the next.
 */
#include "content/OpenWorldScene.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/AdBreakUi.h"
#include "content/ChallengeStartView.h"
#include "content/CharacterModels.h"
#include "content/ContentTextures.h"
#include "content/CourseBuilder.h"
#include "content/LevelAds.h"
#include "content/LevelInterface.h"
#include "content/OpenWorldScenePanels.h"
#include "content/RoofsZoneStandIn.h"
#include "content/RunnerRig.h"
#include "content/ScenePieces.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Light.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/RenderSettings.h"
#include "engine/present/Text.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraRotate.h"
#include "gameplay/PlayerScript.h"
#include "menus/NotShowAdsTimer.h"
#include "play/CheckPointTrigger.h"
#include "play/DisableAfterSomeTime.h"
#include "play/GameManager.h"
#include "play/LevelPopupTimer.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"
#include "play/UIManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The text is taken by value and changed in place, so the caller's string stays as it was;
// "bricks" becomes "BRICKS" for the interface caption. The cast to unsigned char is needed because
// toupper has undefined behaviour for negative char values.
std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Filled by position in the constants below, so a field added or moved here shifts every value
// after it without an error wherever the types still fit. The last three numbers of kBricks, for
// example, land in sunIntensity (1.05), fogStart (60) and fogEnd (320).
struct Theme {
    const char* name;
    const char* ground;
    const char* wall;
    Color groundTint, wallTint, accent;
    Color skyTop, skyHorizon, ambient, sun;
    float sunIntensity, fogStart, fogEnd;
};

const Theme kBricks{"bricks",
                    "concrete",
                    "bricks",
                    {0.5f, 0.5f, 0.52f, 1.f},
                    {0.95f, 0.85f, 0.8f, 1.f},
                    {0.2f, 0.55f, 0.9f, 1.f},
                    {0.3f, 0.52f, 0.86f, 1.f},
                    {0.86f, 0.88f, 0.92f, 1.f},
                    {0.55f, 0.53f, 0.55f, 1.f},
                    {1.f, 0.93f, 0.82f, 1.f},
                    1.05f,
                    60.f,
                    320.f};
const Theme kIndustrial{"industrial",
                        "tarpaper",
                        "metal",
                        {0.45f, 0.44f, 0.42f, 1.f},
                        {0.62f, 0.66f, 0.6f, 1.f},
                        {0.95f, 0.6f, 0.1f, 1.f},
                        {0.5f, 0.52f, 0.5f, 1.f},
                        {0.78f, 0.74f, 0.64f, 1.f},
                        {0.5f, 0.5f, 0.46f, 1.f},
                        {1.f, 0.86f, 0.66f, 1.f},
                        0.95f,
                        30.f,
                        240.f};

// A linear congruential generator with its own fixed arithmetic, so a seed gives the same sequence
// on every platform and a world is laid out the same way each time. The unsigned state wraps
// modulo 2^64, which is well defined.
class WorldRandom {
public:
    explicit WorldRandom(uint64_t seed) : state_(seed) {}
    // Uses the top 24 bits of the state, as many as a float holds exactly, so the fraction runs
    // from 0 to just under 1. If those bits are 8388608, half of 2^24, Range(7, 26) returns 7 + 19
    // * 0.5 = 16.5.
    float Range(float lo, float hi) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
    }

private:
    uint64_t state_;
};

// Every random choice comes from one shared sequence, so the order of the draws is part of the
// layout. One more or one fewer draw in Block or Building moves everything made after it, crates
// included.
class WorldBuilder {
public:
    WorldBuilder(engine::Engine& e, const Theme& theme, OpenWorld world)
        : theme_(theme),
          world_(world),
          root_(e.CreateObject("World")),
          b_(e, &root_.transform()),
          random_(world == OpenWorld::Bricks ? 12u : 13u) {}

    void Build() {
        // The last street lies at kGridReach pitches from the middle and the outermost blocks are
        // centred half a pitch further out; the extra 0.75 puts the world's edge a quarter pitch
        // beyond those centres.
        float reach = kBlockPitch * (kGridReach + 0.75f);
        GameObject& ground = b_.Platform("Ground", -reach, reach, 0.f, 2.f * reach, 0.f, 2.f);
        // The ground is 2 * reach wide and the scale is reach / 2, so one texture tile covers 4
        // units however large the world is.
        Texture(ground, theme_.ground, theme_.groundTint, {reach / 2.f, reach / 2.f});
        for (int i = -kGridReach - 1; i <= kGridReach; ++i)
            for (int j = -kGridReach - 1; j <= kGridReach; ++j) Block(i, j);
        Boundary(reach);
        Props();
    }

private:
    // The block between crossings (i, j) and (i + 1, j + 1): one or two buildings, solid.
    void Block(int i, int j) {
        // Streets are centred on multiples of kBlockPitch, and a block gives up kStreetHalfWidth
        // on both sides, which leaves it kBlockPitch - 2 * kStreetHalfWidth wide.
        float x0 = static_cast<float>(i) * kBlockPitch + kStreetHalfWidth,
              x1 = x0 + kBlockPitch - 2.f * kStreetHalfWidth;
        float z0 = static_cast<float>(j) * kBlockPitch + kStreetHalfWidth,
              z1 = z0 + kBlockPitch - 2.f * kStreetHalfWidth;
        bool split = random_.Range(0.f, 1.f) < 0.5f;
        if (split) {
            // Both halves stop 1 unit short of the middle, leaving an alley 2 units wide between
            // the two buildings.
            float mid = (z0 + z1) / 2.f;
            Building(x0, x1, z0, mid - 1.f);
            Building(x0, x1, mid + 1.f, z1);
        } else {
            Building(x0, x1, z0, z1);
        }
    }

    void Building(float x0, float x1, float z0, float z1) {
        float height = random_.Range(7.f, world_ == OpenWorld::Bricks ? 26.f : 16.f);
        GameObject& o = b_.Box("Building", {(x0 + x1) / 2.f, height / 2.f, (z0 + z1) / 2.f},
                               {x1 - x0, height, z1 - z0}, theme_.wallTint);
        // Rounding keeps whole numbers of tiles on a wall: a height of 16 gives 16 / 1.5 = 10.67,
        // so 11.
        Texture(o, theme_.wall, Color::White(), {std::round(height / 1.5f), std::round((z1 - z0) / 1.5f)});
        // Texture() has just set the colour to white, replacing the one given to Box, so the wall
        // tint has to be applied after it.
        o.GetComponent<engine::MeshRenderer>()->material().color = theme_.wallTint;
        if (world_ == OpenWorld::Industrial) {
            // Industrial buildings get a chimney without a random draw, while Bricks spends one
            // draw per building on the water tank, so the two worlds use up their sequences at
            // different rates.
            b_.Visual("Chimney", {x0 + 3.f, height + 6.f, z0 + 3.f}, {1.6f, 6.f, 1.6f},
                      {0.4f, 0.36f, 0.34f, 1.f}, engine::MeshKind::Cylinder);
        } else if (random_.Range(0.f, 1.f) < 0.4f) {
            b_.Visual("WaterTank", {x1 - 3.f, height + 3.f, z1 - 3.f}, {3.f, 1.5f, 3.f},
                      {0.45f, 0.3f, 0.2f, 1.f}, engine::MeshKind::Cylinder);
        }
    }

    // Low walls around the world so that nobody walks off its edge.
    void Boundary(float reach) {
        Color wall = theme_.wallTint * Color{0.8f, 0.8f, 0.8f, 1.f};
        for (float side : {-1.f, 1.f}) {
            // Centred at height 2 and 4 tall, so the wall stands from 0 to 4. The two passes make
            // all four sides.
            b_.Box("Boundary", {side * reach, 2.f, 0.f}, {1.f, 4.f, 2.f * reach}, wall);
            b_.Box("Boundary", {0.f, 2.f, side * reach}, {2.f * reach, 4.f, 1.f}, wall);
        }
    }

    // Things to jump on beside the streets: crates, pallets, pipes; kept off the centre lines.
    void Props() {
        for (int k = 0; k < 24; ++k) {
            float along = random_.Range(-kBlockPitch * kGridReach, kBlockPitch * kGridReach);
            // The cast drops the fraction, so the added 0.99 lets the last street, kGridReach, be
            // picked but never one beyond it.
            int line = static_cast<int>(random_.Range(-kGridReach, kGridReach + 0.99f));
            // The largest crate is 1.4 wide, so its outer edge reaches at most kStreetHalfWidth -
            // 1.2 + 0.7, half a unit short of the building fronts.
            float off = (random_.Range(0.f, 1.f) < 0.5f ? -1.f : 1.f) * (kStreetHalfWidth - 1.2f);
            float size = random_.Range(0.8f, 1.4f);
            bool alongX = k % 2 == 0;
            Vec3 at = alongX ? Vec3(along, size / 2.f, static_cast<float>(line) * kBlockPitch + off)
                             : Vec3(static_cast<float>(line) * kBlockPitch + off, size / 2.f, along);
            b_.Box("Crate", at, {size, size, size}, theme_.accent);
        }
    }

    static void Texture(GameObject& o, const char* name, Color tint, Vec2 scale) {
        auto* mesh = o.GetComponent<engine::MeshRenderer>();
        mesh->material().texture = name;
        mesh->material().color = tint;
        mesh->material().SetTextureScale(engine::Material::kBaseMap, scale);
    }

    const Theme& theme_;
    OpenWorld world_;
    // Must stay declared before b_: members are initialised in declaration order, and b_ takes its
    // parent transform from root_.
    GameObject& root_;
    CourseBuilder b_;
    WorldRandom random_;
};

// A challenge level object (inactive until selected) with its start marker and checkpoint chain.
GameObject& Challenge(engine::Engine& e, int index, const ChallengePlan& plan, const Theme& theme,
                      engine::Text* timerText) {
    // The path needs at least two crossings: the first is the start and the second gives the
    // direction to face.
    const std::vector<Crossing>& path = plan.path;
    GameObject& level = e.CreateObject(fmt::format("ChallengeLevel{}", index));
    auto& stats = level.AddComponent<play::LevelStats>();
    auto& countdown = level.AddComponent<play::LevelTimer>();
    countdown.timerText = timerText;
    countdown.levelTime = plan.seconds;
    GameObject& start = e.CreateObject("Start", &level.transform());
    Vec3 from = CrossingPosition(path.front()), towards = CrossingPosition(path[1]);
    // The yaw is measured from +z towards +x, hence atan2(x, z): a next crossing straight along +x
    // gives 90 degrees, one along +z gives 0. The marker is raised by half the runner's height.
    start.transform().SetPositionAndRotation(
        from + Vec3(0.f, kRunnerHeight / 2.f, 0.f),
        engine::math::Euler(0.f, std::atan2(towards.x - from.x, towards.z - from.z) * engine::math::kRad2Deg,
                            0.f));
    stats.playerTransform = &start;
    // The starting crossing has no checkpoint, so a path of 5 crossings counts 4. This has to
    // match the loop below, which begins at 1.
    stats.totalCheckPointCounter = static_cast<int>(path.size()) - 1;

    CourseBuilder inLevel(e, &level.transform());
    play::CheckPointTrigger* previous = nullptr;
    for (size_t k = 1; k < path.size(); ++k) {
        Vec3 p = CrossingPosition(path[k]);
        GameObject& cp = inLevel.Volume("CheckPoint", p + Vec3(0.f, 2.f, 0.f), {5.f, 4.f, 5.f});
        auto& trigger = cp.AddComponent<play::CheckPointTrigger>();
        // The beacon parts are children of the checkpoint, so they appear and vanish together with
        // it.
        CourseBuilder beacon(e, &cp.transform());
        beacon.Visual("Beacon", p + Vec3(0.f, 4.f, 0.f), {3.f, 4.f, 3.f}, theme.accent.WithAlpha(0.45f),
                      engine::MeshKind::Cylinder);
        beacon.Visual("BeaconRing", p + Vec3(0.f, 0.05f, 0.f), {5.f, 0.05f, 5.f}, theme.accent,
                      engine::MeshKind::Cylinder);
        // The link is made one step late, once the following checkpoint exists. The last one gets
        // no next object here, which marks the end of the chain.
        if (previous) previous->nextCheckPointObject = &cp;
        // Only the first checkpoint starts out active; the others wait in the chain.
        if (k > 1) cp.SetActive(false);
        stats.checkPoints.emplace_back(&cp);  // a replay shows the chain from its first again
        previous = &trigger;
    }
    level.AddComponent<ChallengeStartView>();
    level.SetActive(false);
    return level;
}

void Coins(CourseBuilder& b, const engine::Handle<engine::AudioSource>& sound) {
    // Each street along z gets eight coins, at z = -60, -40 and so on up to 80. The float counter
    // is exact for these whole steps, so the pass at 70 is included.
    for (int line = -kGridReach; line <= kGridReach; ++line)
        for (float along = -70.f; along <= 70.f; along += 20.f) {
            float x = static_cast<float>(line) * kBlockPitch;  // on the street's middle, where runners walk
            b.Coin({x, 0.9f, along + 10.f}, sound);
        }
}

}  // namespace

void BuildOpenWorld(engine::Engine& e, OpenWorld world) {
    const Theme& theme = world == OpenWorld::Bricks ? kBricks : kIndustrial;
    RegisterTextures(e);
    engine::RenderSettings& settings = engine::RenderSettings::Of(e);
    settings.ambientLight = theme.ambient;
    settings.fog = true;
    settings.fogStartDistance = theme.fogStart;
    settings.fogEndDistance = theme.fogEnd;

    AddSoundManager(e);
    // The builder is a temporary that is gone after this statement, while the objects it created
    // remain in the engine.
    WorldBuilder(e, theme, world).Build();
    GameObject& extras = e.CreateObject("Extras");
    CourseBuilder b(e, &extras.transform());
    auto& coinSound = extras.AddComponent<engine::AudioSource>();
    coinSound.SetVolume(0.5f);  // a street of coins rings over the music
    Coins(b, &coinSound);

    GameObject& runners = e.CreateObject("Runners");
    gameplay::PlayerScript& player = BuildPlayerRunner(
        e, kOpenWorldSpawn, {.testManual = true, .placeholderModel = false, .parent = &runners.transform()});

    // The level's interface as on the roofs (start screen, HUD with gold, pause and jump, pause menu,
    // ad breaks), with the open world's own panels.
    LevelInterface hud = BuildLevelInterface(e, {.caption = ToUpper(theme.name), .openWorld = true});
    play::UIManager& ui = *hud.ui;
    GameObject& confettiHolder = e.CreateObject("ChallengeConfetti", &player.transform());
    confettiHolder.transform().SetLocalPosition({0.f, 1.5f, 0.f});
    Confetti(e, confettiHolder.transform());
    // Hidden again after a while, so that the next won challenge bursts anew.
    confettiHolder.AddComponent<play::DisableAfterSomeTime>().confetiPanel = true;
    confettiHolder.SetActive(false);
    ui.Show_Confettiparticle = &confettiHolder;
    // A timed ad break would put a runner in the middle of a challenge back at its start.
    if (ui.ShowTimer) ui.ShowTimer->AddComponent<menus::NotShowAdsTimer>();

    GameObject& game = e.CreateObject("GameManager");
    auto& gameManager = game.AddComponent<play::GameManager>();
    // The same object the runner was parented to above; the two must stay the same for the manager
    // to find the runner there.
    gameManager.allPlayersTransform = &runners;
    gameManager.availableModels = CharacterModels();
    gameManager.lightAmount = theme.sunIntensity;
    // Levels are added in plan order, so a challenge's index in the manager equals its index in
    // the plans and the number in its object's name.
    const std::vector<ChallengePlan>& plans = OpenWorldChallenges(world);
    for (size_t k = 0; k < plans.size(); ++k)
        gameManager.levels.emplace_back(&Challenge(e, static_cast<int>(k), plans[k], theme, hud.timerText));

    auto& invitation = game.AddComponent<play::LevelPopupTimer>();
    FitInterfaceToOpenWorld(e, hud, invitation);
    EnsureLevelAds(e);
    BuildAdBreaks(e);

    // The way back to the roofs: a glowing gate at the south end of the main street.
    GameObject& zone = b.Volume("EnvironmentZone", kOpenWorldSpawn + Vec3(0.f, 2.f, -8.f), {8.f, 4.f, 2.f});
    zone.AddComponent<RoofsZoneStandIn>();
    b.Visual("EnvironmentGate", kOpenWorldSpawn + Vec3(0.f, 2.f, -8.f), {8.f, 4.f, 0.3f},
             Color{0.3f, 0.9f, 1.f, 0.5f});

    GameObject& sun = e.CreateObject("Sun");
    auto& light = sun.AddComponent<engine::Light>();
    // Only the colour is set on the light here; the theme's sun intensity went into
    // gameManager.lightAmount.
    light.color = theme.sun;
    sun.AddComponent<play::LightSettings>();
    sun.transform().SetEulerAngles({45.f, 30.f, 0.f});

    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.f;
    // Beyond the larger of the two fog ends (320 for Bricks, 240 for Industrial), so distant
    // buildings have faded into the fog before the far plane cuts them off.
    camera.farClipPlane = 400.f;
    camera.skyTop = theme.skyTop;
    camera.skyHorizon = theme.skyHorizon;
    cam.transform().SetPositionAndRotation(player.transform().position() + Vec3(0.f, 2.f, -5.f),
                                           engine::math::Euler(15.f, 0.f, 0.f));
    auto& orbit = cam.AddComponent<gameplay::CameraRotate>();
    orbit.targetObject = &player.gameObject();
    orbit.targetOffset = {0.f, -1.f, 0.f};
    orbit.averageDistance = 7.f;
    // Set last because the runner is built before the camera exists; the two refer to each other,
    // the camera through its orbit target.
    player.ManualCameraTransform = &cam;
}

}  // namespace content
