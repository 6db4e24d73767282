/*
 * Builds a street grid in one of two looks, complete with runner, interface and challenges.
 * BuildOpenWorld picks a Theme and has WorldBuilder lay the ground, buildings, walls and crates
 * from a fixed random seed, then adds the rest. Later objects are wired to earlier ones, so the
 * order matters: the challenges share a timer text made with the canvas, and the camera needs the
 * runner. Button callbacks run long after the build returns, so they capture handles and not
 * references to its locals.
 */
#include "content/OpenWorldScene.h"

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/CharacterModels.h"
#include "content/ContentTextures.h"
#include "content/CourseBuilder.h"
#include "content/JoystickRig.h"
#include "content/RoofsZoneStandIn.h"
#include "content/RunnerRig.h"
#include "content/ScenePieces.h"
#include "content/SoundBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/Light.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/RectTransform.h"
#include "engine/present/RenderSettings.h"
#include "engine/present/Text.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraRotate.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"
#include "gameplay/PlayerScript.h"
#include "play/CheckPointTrigger.h"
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

constexpr float kStreetHalf = 6.f;         // half the street's width
// With the margin below, a path of 100 m gives 100 * 0.45 + 15 = 60 seconds.
constexpr float kSecondsPerMetre = 0.45f;  // a challenge's time: its path at a brisk walk, plus a margin
constexpr float kTimeMargin = 15.f;

// One world's textures, colours, light and fog. The two tables below fill it by position, so
// swapping two fields of the same type here would compile and silently exchange their values.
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
// Fog starts nearer and closes sooner than in the brick world (30 to 240 against 60 to 320). Both
// ends stay inside the camera's far plane of 400, so distant buildings fade out before they are
// clipped.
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

// Each challenge: a walk from crossing to crossing, one axis at a time. The first crossing is the
// start, every later one a checkpoint.
struct Crossing {
    // Grid indices, not metres: At multiplies i into x and j into z.
    int i, j;
};
// A path needs at least two crossings, since Challenge reads path[1] to aim the start.
// Neighbouring entries may differ in one index only, or the straight line measured between them
// would cut through a block. The paths run 4, 5, 7, 8 and 14 block pitches, so the time allowed
// grows with the index.
const std::vector<std::vector<Crossing>> kChallenges = {
    {{0, -2}, {0, -1}, {0, 0}, {1, 0}, {1, 1}},
    {{-2, -2}, {-2, -1}, {-1, -1}, {-1, 0}, {-2, 0}, {-2, 1}},
    {{2, -2}, {2, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 1}},
    {{-1, 2}, {-2, 2}, {-2, 1}, {0, 1}, {0, -1}, {2, -1}},
    {{0, 0}, {0, -2}, {-2, -2}, {-2, 2}, {2, 2}, {2, 0}},
};

Vec3 At(Crossing c) {
    return {static_cast<float>(c.i) * kBlockPitch, 0.f, static_cast<float>(c.j) * kBlockPitch};
}

// A small generator with its own state, so a given seed gives the same town on each build and no
// other use of random numbers can disturb it.
class WorldRandom {
public:
    explicit WorldRandom(uint64_t seed) : state_(seed) {}
    float Range(float lo, float hi) {
        // The multiplication is meant to overflow: unsigned arithmetic wraps modulo 2^64, which is
        // part of the sequence.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The top 24 bits are kept because a float holds any 24-bit integer exactly. Divided by
        // 2^24 they give a fraction from 0 up to just under 1, which is then stretched from lo
        // towards hi.
        return lo + (hi - lo) * static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
    }

private:
    uint64_t state_;
};

engine::RectTransform& Rect(engine::Engine& e, const char* name, engine::Transform& parent, Vec2 anchor,
                            Vec2 position, Vec2 size) {
    return AnchoredRect(e, name, parent, anchor, position, size);
}

engine::Text& Label(engine::Engine& e, engine::Transform& parent, const char* name, std::string text,
                    int size, Vec2 anchor, Vec2 position, Vec2 box) {
    auto& t = Rect(e, name, parent, anchor, position, box).gameObject().AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = Color::White();
    t.alignment = engine::TextAnchor::MiddleCenter;
    // Labels must not catch the pointer, or the text filling a PanelButton would stand between the
    // click and the button's own image.
    t.raycastTarget = false;
    return t;
}

engine::Image& Panel(engine::Engine& e, engine::Transform& parent, const char* name, Vec2 anchor,
                     Vec2 position, Vec2 size, Color color) {
    auto& image = Rect(e, name, parent, anchor, position, size).gameObject().AddComponent<engine::Image>();
    image.color = color;
    image.sprite.name = "panel_rounded";
    return image;
}

// The button sits on the same object as its background image, and the label fills it as a child.
// The caller adds the listener.
engine::Button& PanelButton(engine::Engine& e, engine::Transform& parent, const char* name, const char* text,
                            Vec2 anchor, Vec2 position, Vec2 size, Color color) {
    engine::Image& image = Panel(e, parent, name, anchor, position, size, color);
    Label(e, image.transform(), "Label", text, 44, {0.5f, 0.5f}, {0.f, 0.f}, size);
    return image.gameObject().AddComponent<engine::Button>();
}

// Lays out the solid town under one "World" root. All random choices come from random_ in call
// order, so adding, removing or moving a single draw changes every building and crate that follows
// it.
class WorldBuilder {
public:
    // Members are initialised in the order they are declared, so root_ has to stay declared before
    // b_, which takes its transform.
    WorldBuilder(engine::Engine& e, const Theme& theme, OpenWorld world)
        : theme_(theme),
          world_(world),
          root_(e.CreateObject("World")),
          b_(e, &root_.transform()),
          random_(world == OpenWorld::Bricks ? 12u : 13u) {}

    // Blocks come before Props because both draw from random_; swapping them would give a
    // different town.
    void Build() {
        // The ground runs three quarters of a block past the outermost crossings, so the streets
        // at the rim still have floor on their outer side.
        float reach = kBlockPitch * (kGridReach + 0.75f);
        GameObject& ground = b_.Platform("Ground", -reach, reach, 0.f, 2.f * reach, 0.f, 2.f);
        Texture(ground, theme_.ground, theme_.groundTint, {reach / 2.f, reach / 2.f});
        // Block i lies between crossings i and i + 1, so starting one below the lowest crossing
        // puts a row of blocks outside it too. With a reach of 2, i would run from -3 to 2: six
        // blocks around five streets.
        for (int i = -kGridReach - 1; i <= kGridReach; ++i)
            for (int j = -kGridReach - 1; j <= kGridReach; ++j) Block(i, j);
        Boundary(reach);
        Props();
    }

private:
    // The block between crossings (i, j) and (i + 1, j + 1): one or two buildings, solid.
    void Block(int i, int j) {
        // Each block is set back by half a street on both sides, which leaves a street 12 m wide
        // centred on the crossing line.
        float x0 = static_cast<float>(i) * kBlockPitch + kStreetHalf,
              x1 = x0 + kBlockPitch - 2.f * kStreetHalf;
        float z0 = static_cast<float>(j) * kBlockPitch + kStreetHalf,
              z1 = z0 + kBlockPitch - 2.f * kStreetHalf;
        // This draw is made for each block, before any height is drawn. Half of the blocks, on
        // average, become two buildings.
        bool split = random_.Range(0.f, 1.f) < 0.5f;
        if (split) {
            // Each half stops 1 m short of the middle, leaving a 2 m alley between the two
            // buildings.
            float mid = (z0 + z1) / 2.f;
            Building(x0, x1, z0, mid - 1.f);
            Building(x0, x1, mid + 1.f, z1);
        } else {
            Building(x0, x1, z0, z1);
        }
    }

    // The footprint is given by its edges and the height is drawn here: 7 to 26 m in the brick
    // world, 7 to 16 m in the industrial one. The box is centred at half its height so that it
    // stands on y = 0.
    void Building(float x0, float x1, float z0, float z1) {
        float height = random_.Range(7.f, world_ == OpenWorld::Bricks ? 26.f : 16.f);
        GameObject& o = b_.Box("Building", {(x0 + x1) / 2.f, height / 2.f, (z0 + z1) / 2.f},
                               {x1 - x0, height, z1 - z0}, theme_.wallTint);
        // One texture repeat covers about 1.5 m: a wall 12 m high gets 8 repeats. Rounding keeps
        // the repeats whole, so a wall does not end in a cut-off tile.
        Texture(o, theme_.wall, Color::White(), {std::round(height / 1.5f), std::round((z1 - z0) / 1.5f)});
        // Texture has just set the colour to white, so the wall tint has to be put back after it.
        o.GetComponent<engine::MeshRenderer>()->material().color = theme_.wallTint;
        // Every industrial building gets a chimney without a draw. In the brick world one more
        // number is drawn per building, and about four in ten get a water tank.
        if (world_ == OpenWorld::Industrial) {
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
        // Each pass adds one wall across x and one across z, on opposite sides in the second pass.
        // They are as long as the ground is wide, so they meet at the corners, and stand from y =
        // 0 to 4.
        for (float side : {-1.f, 1.f}) {
            b_.Box("Boundary", {side * reach, 2.f, 0.f}, {1.f, 4.f, 2.f * reach}, wall);
            b_.Box("Boundary", {0.f, 2.f, side * reach}, {2.f * reach, 4.f, 1.f}, wall);
        }
    }

    // Things to jump on beside the streets: crates, pallets, pipes; kept off the centre lines.
    void Props() {
        for (int k = 0; k < 24; ++k) {
            float along = random_.Range(-kBlockPitch * kGridReach, kBlockPitch * kGridReach);
            // The cast drops the fraction, so the 0.99 on the upper bound lets the highest street
            // be picked without ever reaching the one beyond it.
            int line = static_cast<int>(random_.Range(-kGridReach, kGridReach + 0.99f));
            // Crates sit 4.8 m from the centre line, on either side. The largest, 1.4 m wide, then
            // spans 4.1 to 5.5 m and stays clear of the building front at 6 m.
            float off = (random_.Range(0.f, 1.f) < 0.5f ? -1.f : 1.f) * (kStreetHalf - 1.2f);
            float size = random_.Range(0.8f, 1.4f);
            // Even crates lie along streets running in x, odd ones along streets running in z,
            // twelve of each.
            bool alongX = k % 2 == 0;
            Vec3 at = alongX ? Vec3(along, size / 2.f, static_cast<float>(line) * kBlockPitch + off)
                             : Vec3(static_cast<float>(line) * kBlockPitch + off, size / 2.f, along);
            b_.Box("Crate", at, {size, size, size}, theme_.accent);
        }
    }

    // Expects an object with a MeshRenderer, as the pointer is not checked. It overwrites the
    // material's colour as well as its texture.
    static void Texture(GameObject& o, const char* name, Color tint, Vec2 scale) {
        auto* mesh = o.GetComponent<engine::MeshRenderer>();
        mesh->material().texture = name;
        mesh->material().color = tint;
        mesh->material().SetTextureScale(engine::Material::kBaseMap, scale);
    }

    const Theme& theme_;
    OpenWorld world_;
    GameObject& root_;
    CourseBuilder b_;
    WorldRandom random_;
};

// A challenge level object (inactive until selected) with its start marker and checkpoint chain.
GameObject& Challenge(engine::Engine& e, CourseBuilder& b, int index, const std::vector<Crossing>& path,
                      const Theme& theme, engine::Text* timerText) {
    GameObject& level = e.CreateObject(fmt::format("ChallengeLevel{}", index));
    auto& stats = level.AddComponent<play::LevelStats>();
    auto& countdown = level.AddComponent<play::LevelTimer>();
    // Every challenge writes to this one label, which works because the levels all start inactive
    // and are meant to be chosen one at a time.
    countdown.timerText = timerText;
    GameObject& start = e.CreateObject("Start", &level.transform());
    Vec3 from = At(path.front()), towards = At(path[1]);
    // The start faces the first checkpoint. Taking x before z in atan2 gives a heading where 0
    // points along +z: a path from (0, 0) to (0, -2) gives 180 degrees, one from (-1, 2) to (-2,
    // 2) gives -90.
    start.transform().SetPositionAndRotation(
        from + Vec3(0.f, kRunnerHeight / 2.f, 0.f),
        engine::math::Euler(0.f, std::atan2(towards.x - from.x, towards.z - from.z) * engine::math::kRad2Deg,
                            0.f));
    stats.playerTransform = &start;
    // The first crossing is the start and has no checkpoint, so five crossings count as four.
    stats.totalCheckPointCounter = static_cast<int>(path.size()) - 1;

    CourseBuilder inLevel(e, &level.transform());
    float metres = 0.f;
    play::CheckPointTrigger* previous = nullptr;
    // Builds the checkpoints in walking order and links each to the next, adding up the path
    // length on the way.
    for (size_t k = 1; k < path.size(); ++k) {
        Vec3 p = At(path[k]);
        metres += engine::math::Distance(p, At(path[k - 1]));
        GameObject& cp = inLevel.Volume("CheckPoint", p + Vec3(0.f, 2.f, 0.f), {5.f, 4.f, 5.f});
        auto& trigger = cp.AddComponent<play::CheckPointTrigger>();
        // The beacon is a child of the checkpoint, so it appears and vanishes with it.
        CourseBuilder beacon(e, &cp.transform());
        beacon.Visual("Beacon", p + Vec3(0.f, 4.f, 0.f), {3.f, 4.f, 3.f}, theme.accent.WithAlpha(0.45f),
                      engine::MeshKind::Cylinder);
        beacon.Visual("BeaconRing", p + Vec3(0.f, 0.05f, 0.f), {5.f, 0.05f, 5.f}, theme.accent,
                      engine::MeshKind::Cylinder);
        // The link can only be set once the following checkpoint exists. The last one keeps no
        // successor, which marks the end of the chain.
        if (previous) previous->nextCheckPointObject = &cp;
        // Only the first checkpoint starts active; the others wait to be reached through the link
        // from the one before.
        if (k > 1) cp.SetActive(false);
        previous = &trigger;
    }
    // The sum is rounded to whole seconds, and is only complete after the loop.
    countdown.levelTime = std::round(metres * kSecondsPerMetre + kTimeMargin);
    (void)b;
    level.SetActive(false);
    return level;
}

void Coins(CourseBuilder& b, const engine::Handle<engine::AudioSource>& sound) {
    for (int line = -kGridReach; line <= kGridReach; ++line)
        for (float along = -70.f; along <= 70.f; along += 20.f) {
            float x = static_cast<float>(line) * kBlockPitch + 2.5f;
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

    // The builder is a temporary and is gone after this statement; the objects it created belong
    // to the engine and stay.
    WorldBuilder(e, theme, world).Build();
    GameObject& extras = e.CreateObject("Extras");
    CourseBuilder b(e, &extras.transform());
    // One source serves all the coins, which receive a handle to it.
    auto& coinSound = extras.AddComponent<engine::AudioSource>();
    coinSound.SetVolume(0.5f);  // a street of coins rings over the music
    Coins(b, &coinSound);

    // The runner's parent is also handed to GameManager below as allPlayersTransform, so the
    // runner has to stay under it.
    GameObject& runners = e.CreateObject("Runners");
    gameplay::PlayerScript& player = BuildPlayerRunner(
        e, kOpenWorldSpawn, {.testManual = true, .placeholderModel = false, .parent = &runners.transform()});

    // The interface: the manual joystick, the jump button, the challenge timer and progress, the
    // invitation, the win and failure panels.
    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& ui = canvasObject.AddComponent<play::UIManager>();
    engine::Transform& canvas = canvasObject.transform();
    // Manual here has to agree with testManual on the runner above; both select the same way of
    // steering.
    Joysticks sticks = BuildJoysticks(e, canvasObject, /*manual=*/true);
    ui.AutoJoyStick = sticks.autoStick;
    ui.ManualJoystick = sticks.manualStick;
    engine::Button& jump = PanelButton(e, canvas, "JumpButton", "JUMP", {1.f, 0.f}, {-60.f, 60.f},
                                       {220.f, 130.f}, Color{0.98f, 0.45f, 0.16f, 1.f});
    engine::Handle<gameplay::PlayerScript> jumper(&player);
    // The handle is tested at each press, because the runner may have been destroyed since. The
    // runner starts the jump coroutine on itself, so it is the owner of the running jump.
    jump.onClick.AddListener([jumper] {
        if (jumper) jumper->StartCoroutine(jumper->JumpOpenWorld());
    });

    engine::Image& timerPanel =
        Panel(e, canvas, "ShowTimer", {0.5f, 1.f}, {0.f, -30.f}, {420.f, 120.f}, Color{0.f, 0.f, 0.f, 0.5f});
    engine::Text& timerText =
        Label(e, timerPanel.transform(), "Timer", "00:00:00", 48, {0.5f, 1.f}, {0.f, -5.f}, {420.f, 60.f});
    ui.checkPointReamaing = &Label(e, timerPanel.transform(), "CheckPoints", "Progress : 0 / 0", 34,
                                   {0.5f, 0.f}, {0.f, 5.f}, {420.f, 50.f});
    // The panel starts hidden, and UIManager receives its object so that it can be shown later.
    // The failure and win panels below are handled the same way.
    timerPanel.gameObject().SetActive(false);
    ui.ShowTimer = &timerPanel.gameObject();
    Label(e, canvas, "WorldName", theme.name, 40, {0.f, 1.f}, {30.f, -30.f}, {300.f, 60.f});

    engine::Image& popup = Panel(e, canvas, "LevelPopup", {0.5f, 0.5f}, {0.f, 60.f}, {720.f, 320.f},
                                 Color{0.05f, 0.1f, 0.2f, 0.85f});
    Label(e, popup.transform(), "Invite", "A CHALLENGE IS WAITING", 52, {0.5f, 1.f}, {0.f, -30.f},
          {720.f, 90.f});
    engine::Button& play = PanelButton(e, popup.transform(), "PlayButton", "PLAY", {0.5f, 0.f},
                                       {-150.f, 40.f}, {240.f, 110.f}, Color{0.2f, 0.75f, 0.35f, 1.f});
    engine::Button& later = PanelButton(e, popup.transform(), "LaterButton", "LATER", {0.5f, 0.f},
                                        {150.f, 40.f}, {240.f, 110.f}, Color{0.5f, 0.5f, 0.55f, 1.f});

    engine::Image& failed = Panel(e, canvas, "LevelFailed", {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 300.f},
                                  Color{0.5f, 0.08f, 0.08f, 0.85f});
    Label(e, failed.transform(), "FailedText", "TIME IS UP", 72, {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 300.f});
    failed.gameObject().SetActive(false);
    ui.LevelFailed = &failed.gameObject();
    engine::Image& won = Panel(e, canvas, "EndGameWindow", {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 300.f},
                               Color{0.1f, 0.35f, 0.15f, 0.85f});
    Label(e, won.transform(), "WonText", "LEVEL COMPLETE", 72, {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 300.f});
    won.gameObject().SetActive(false);
    ui.endGameWindow = &won.gameObject();
    // As a child of the runner the confetti follows it, 1.5 m above its origin. It is built first
    // and then switched off with its holder.
    GameObject& confettiHolder = e.CreateObject("ChallengeConfetti", &player.transform());
    confettiHolder.transform().SetLocalPosition({0.f, 1.5f, 0.f});
    Confetti(e, confettiHolder.transform());
    confettiHolder.SetActive(false);
    ui.Show_Confettiparticle = &confettiHolder;

    GameObject& game = e.CreateObject("GameManager");
    auto& gameManager = game.AddComponent<play::GameManager>();
    gameManager.allPlayersTransform = &runners;
    gameManager.availableModels = CharacterModels();
    // The sun's intensity goes in here and is not set on the Light itself further down.
    gameManager.lightAmount = theme.sunIntensity;
    // A level's position in this list is its challenge number, and the play button looks up the
    // chosen level by that index.
    for (size_t k = 0; k < kChallenges.size(); ++k)
        gameManager.levels.emplace_back(
            &Challenge(e, b, static_cast<int>(k), kChallenges[k], theme, &timerText));

    auto& invitation = game.AddComponent<play::LevelPopupTimer>();
    invitation.levelPopup = &popup.gameObject();
    // Handles are copied into the callbacks below, since the references they come from end with
    // this function.
    engine::Handle<play::LevelPopupTimer> invite(&invitation);
    engine::Handle<engine::GameObject> popupObject(&popup.gameObject());
    engine::Handle<play::GameManager> controller(&gameManager);
    engine::Handle<engine::Text> progress = ui.checkPointReamaing;
    play.onClick.AddListener([popupObject, controller, progress] {
        if (popupObject) popupObject->SetActive(false);
        if (!controller) return;
        // Has to run before the lines below, which read the index it leaves in controller->i.
        controller->SelectLevel();
        // The chosen level's checkpoint progress, as the checkpoints write it.
        auto i = static_cast<size_t>(controller->i);
        // A negative index turns into a huge number when cast to size_t, so this one comparison
        // rejects it along with one past the end. For the first challenge the total shown is 4.
        if (progress && i < controller->levels.size() && controller->levels[i])
            if (auto* stats = controller->levels[i]->GetComponent<play::LevelStats>())
                progress->text = fmt::format("Progress : {} / {}", stats->checkPointCounterRemaining,
                                             stats->totalCheckPointCounter);
    });
    // Declining also tells the timer through ClosePopUp, which the play button does not do.
    later.onClick.AddListener([invite, popupObject] {
        if (popupObject) popupObject->SetActive(false);
        if (invite) invite->ClosePopUp();
    });

    // The way back to the roofs: a glowing gate at the south end of the main street.
    GameObject& zone = b.Volume("EnvironmentZone", kOpenWorldSpawn + Vec3(0.f, 2.f, -8.f), {8.f, 4.f, 2.f});
    // The zone shares its centre with the visible gate but is 2 m deep against 0.3 m, so the
    // runner enters it a little before touching the glow.
    zone.AddComponent<RoofsZoneStandIn>();
    b.Visual("EnvironmentGate", kOpenWorldSpawn + Vec3(0.f, 2.f, -8.f), {8.f, 4.f, 0.3f},
             Color{0.3f, 0.9f, 1.f, 0.5f});

    GameObject& sun = e.CreateObject("Sun");
    auto& light = sun.AddComponent<engine::Light>();
    light.color = theme.sun;
    sun.AddComponent<play::LightSettings>();
    sun.transform().SetEulerAngles({45.f, 30.f, 0.f});

    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.f;
    // Has to stay beyond the larger fog end, 320, or buildings would be cut off while still
    // visible.
    camera.farClipPlane = 400.f;
    camera.skyTop = theme.skyTop;
    camera.skyHorizon = theme.skyHorizon;
    cam.transform().SetPositionAndRotation(player.transform().position() + Vec3(0.f, 2.f, -5.f),
                                           engine::math::Euler(15.f, 0.f, 0.f));
    // The position set above is only where the camera begins, about 5.4 m from the runner; the
    // orbit is given its own distance of 7.
    auto& orbit = cam.AddComponent<gameplay::CameraRotate>();
    orbit.targetObject = &player.gameObject();
    orbit.targetOffset = {0.f, -1.f, 0.f};
    orbit.averageDistance = 7.f;
    // Set last because the runner is built long before the camera exists.
    player.ManualCameraTransform = &cam;
}

}  // namespace content
