/*
 * Assembles the showcase scene in code: lighting and camera, a rooftop with a ring of towers, the
 * row of characters, effects and a canvas. Small helpers turn a shape or rectangle into an object
 * with its component, and the larger builders are lists of calls to them. BuildShowcase creates
 * the director early, because the later steps hand it what it animates each frame: the animators,
 * drone, pad, fill images and name tags. Characters and tags must be added in the same index
 * order, since the director pairs them by position.
 */
#include "content/ShowcaseScene.h"

#include <fmt/format.h>

#include <memory>

#include "content/ContentTextures.h"
#include "content/ScenePieces.h"
#include "content/ShowcaseDirector.h"
#include "content/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/present/Animator.h"
#include "engine/present/AudioSource.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/Light.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/RectTransform.h"
#include "engine/present/RenderSettings.h"
#include "engine/present/Renderer.h"
#include "engine/present/Text.h"
#include "engine/present/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterBuilder.h"
#include "engine/render/CharacterRig.h"

namespace content {
namespace {

using namespace engine;

Color Rgb(float r, float g, float b, float a = 1.f) {
    return {r, g, b, a};
}

// Each shape gets a material of its own, so changing one object's colour or texture offset leaves
// the others alone. Pass isStatic as false for a shape that is changed after it is built.
MeshRenderer& Shape(Engine& e, const char* name, MeshKind mesh, Vec3 position, Vec3 scale, Color color,
                    bool isStatic = true, const char* texture = "", Vec2 tiling = Vec2(1.f)) {
    GameObject& o = e.CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.isStatic = isStatic;
    auto m = std::make_shared<Material>();
    m->color = color;
    m->texture = texture;
    m->SetTextureScale(Material::kBaseMap, tiling);
    r.sharedMaterial = std::move(m);
    return r;
}

// The position is the centre, so a box standing on the roof at y = 0 needs y at half its height:
// the 1.2 high air conditioner sits at 0.6.
MeshRenderer& Box(Engine& e, Vec3 centre, Vec3 size, Color color, const char* texture = "",
                  Vec2 tiling = Vec2(1.f)) {
    return Shape(e, "Box", MeshKind::Box, centre, size, color, true, texture, tiling);
}

void Rooftop(Engine& e) {
    const Color concrete = Rgb(0.78f, 0.76f, 0.72f), parapet = Rgb(0.62f, 0.6f, 0.58f);
    // The slab's top is at y = 0, the height the characters stand at. The tiling gives one texture
    // repeat per 4 units: 34 / 4 = 8.5 and 26 / 4 = 6.5.
    Box(e, {0.f, -0.5f, 6.f}, {34.f, 1.f, 26.f}, concrete, "concrete", {8.5f, 6.5f});
    // Parapets close three sides. The edge at z = -7 stays open because the camera looks in across
    // it from z = -9.
    Box(e, {0.f, 0.3f, 19.f}, {34.f, 0.6f, 0.4f}, parapet);
    Box(e, {-17.f, 0.3f, 6.f}, {0.4f, 0.6f, 26.f}, parapet);
    Box(e, {17.f, 0.3f, 6.f}, {0.4f, 0.6f, 26.f}, parapet);
    // The walls reach up to y = -0.5, inside the slab, whose underside is at -1, so no gap shows.
    // Being 0.4 narrower, they leave the slab overhanging by 0.2 on each side.
    Box(e, {0.f, -6.f, 6.f}, {33.6f, 11.f, 25.6f}, Rgb(0.7f, 0.55f, 0.45f), "bricks", {12.f, 4.f});
    // Rooftop clutter: air conditioners, crates, a vent, a stair house with a door.
    const Color metal = Rgb(0.7f, 0.74f, 0.78f), crate = Rgb(0.78f, 0.56f, 0.32f);
    Box(e, {-12.f, 0.6f, 12.f}, {2.2f, 1.2f, 1.6f}, metal);
    Box(e, {-9.4f, 0.5f, 12.5f}, {1.6f, 1.f, 1.4f}, metal);
    Box(e, {11.f, 0.45f, 10.5f}, {1.f, 0.9f, 1.f}, crate);
    Box(e, {12.1f, 0.45f, 10.7f}, {1.f, 0.9f, 1.f}, crate);
    // The third crate rests on the other two: their tops are at 0.9, plus half its own height
    // gives 1.35.
    Box(e, {11.5f, 1.35f, 10.6f}, {1.f, 0.9f, 1.f}, crate);
    Box(e, {13.f, 1.5f, 15.f}, {3.4f, 3.f, 3.f}, Rgb(0.84f, 0.8f, 0.72f));
    // The stair house's front face is at z = 15 - 1.5 = 13.5, and the door fills 13.4 to 13.5,
    // just in front of it.
    Box(e, {13.f, 1.f, 13.45f}, {1.1f, 2.f, 0.1f}, Rgb(0.3f, 0.36f, 0.45f));
    Box(e, {-5.f, 0.25f, 14.5f}, {6.f, 0.5f, 0.8f}, Rgb(0.4f, 0.62f, 0.85f));
    Shape(e, "Tank", MeshKind::Cylinder, {-13.f, 2.6f, 16.f}, {2.4f, 1.2f, 2.4f}, Rgb(0.55f, 0.42f, 0.34f));
    // Four legs, one for each pairing of x and z around the tank's centre, with their tops at 0.7
    // + 0.7 = 1.4 to carry it.
    for (float x : {-13.8f, -12.2f})
        for (float z : {15.2f, 16.8f}) Box(e, {x, 0.7f, z}, {0.15f, 1.4f, 0.15f}, Rgb(0.3f, 0.3f, 0.32f));
    Shape(e, "Vent", MeshKind::Cylinder, {6.f, 0.5f, 15.f}, {0.7f, 0.5f, 0.7f}, metal);
    Shape(e, "Vent", MeshKind::Sphere, {6.f, 1.05f, 15.f}, {0.9f, 0.4f, 0.9f}, metal);
}

void City(Engine& e) {
    // Neighbouring roofs and towers all around; the windows texture tiles by floor.
    const Color tones[] = {Rgb(0.82f, 0.84f, 0.88f), Rgb(0.86f, 0.78f, 0.7f), Rgb(0.7f, 0.76f, 0.84f),
                           Rgb(0.9f, 0.88f, 0.8f), Rgb(0.76f, 0.7f, 0.74f)};
    // A fixed seed and a local generator give the same skyline on every build. The towers draw
    // from one sequence, so adding, removing or reordering a draw changes all that follow.
    uint32_t seed = 12345u;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
        // value from 0 up to but not including 1.
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    for (int ring = 0; ring < 3; ++ring)
        for (int i = 0; i < 26; ++i) {
            // Each tower has a 26th of the circle and moves by less than 0.6 of that share, so the
            // towers of a ring keep their order and stay spread all the way round.
            float angle = (static_cast<float>(i) + next() * 0.6f) / 26.f * 6.2831853f;
            // The rings take up distances of 55 to 70, 95 to 110 and 135 to 150, so they never
            // mix.
            float distance = 55.f + 40.f * static_cast<float>(ring) + next() * 15.f;
            Vec3 centre{std::sin(angle) * distance, 0.f, 6.f + std::cos(angle) * distance};
            float w = 8.f + next() * 10.f, d = 8.f + next() * 10.f;
            // The possible height grows with the ring, up to 22, 36 and 50, which lets distant
            // towers show above the near ones.
            float h = 8.f + next() * (14.f + 14.f * static_cast<float>(ring));
            // Every tower's base is at y = -12 whatever its height: with h = 20 the centre is at
            // -2 and the top at 8.
            centre.y = -12.f + h * 0.5f;
            // The texture repeats once per 6 units in both directions, so windows keep their size
            // on any tower. Adding the ring shifts the colour order from one ring to the next.
            Box(e, centre, {w, h, d}, tones[(i + ring) % 5], "windows", {w / 6.f, h / 6.f});
        }
}

void Effects(Engine& e, ShowcaseDirector& director) {
    for (int k = 0; k < 2; ++k) {
        GameObject& o = e.CreateObject(k ? "Sparks" : "Confetti");
        o.transform().SetPosition({k ? 7.5f : -7.5f, 0.1f, 10.f});
        // Pitching by -90 degrees points the object's forward axis up, so the pieces spray upwards
        // and gravity brings them back.
        o.transform().SetEulerAngles({-90.f, 0.f, 0.f});
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.main.startLifetime = {1.2f, 1.8f};
        ps.main.startSpeed = {4.f, 6.f};
        ps.main.startSize = {0.12f, 0.22f};
        ps.main.gravityModifier = 0.6f;
        ps.main.startColor = k ? Rgb(1.f, 0.62f, 0.15f) : Rgb(0.3f, 0.85f, 1.f);
        ps.main.simulationSpace = SimulationSpace::World;
        ps.main.playOnAwake = true;
        // With lifetimes of 1.2 to 1.8 s, this keeps roughly 70 * 1.5 = 105 pieces alive in each
        // fountain.
        ps.emission.rateOverTime = 70.f;
        ps.shape.angle = 18.f;
        ps.shape.radius = 0.2f;
    }
    GameObject& drone = e.CreateObject("Drone");
    // This is the point the director's path gives at time 0 (7 + 2.5 = 9.5 in z), so the drone
    // starts on its path.
    drone.transform().SetPosition({0.f, 3.4f, 9.5f});
    auto& body = drone.AddComponent<MeshRenderer>();
    body.mesh = MeshKind::Sphere;
    auto m = std::make_shared<Material>();
    m->color = Rgb(0.95f, 0.3f, 0.5f);
    body.sharedMaterial = m;
    drone.transform().SetLocalScale(Vec3(0.35f));
    auto& trail = drone.AddComponent<TrailRenderer>();
    trail.time = 1.2f;
    trail.startWidth = 0.3f;
    trail.endWidth = 0.02f;
    trail.startColor = Rgb(1.f, 0.45f, 0.65f, 0.9f);
    trail.endColor = Rgb(1.f, 0.8f, 0.3f, 0.f);
    director.drone = Handle<GameObject>(&drone);

    // Not static, because the director scrolls this material's texture. At 0.06 high and centred
    // at 0.03, the pad lies exactly on the roof.
    MeshRenderer& pad = Shape(e, "BoosterPad", MeshKind::Box, {0.f, 0.03f, 0.4f}, {3.f, 0.06f, 2.6f},
                              Rgb(1.f, 1.f, 1.f), false, "chevrons", {2.f, 3.f});
    director.pad = Handle<Renderer>(&pad);
}

// Since the anchor is also the pivot, the position works as a margin: anchor {1, 1} with {-40,
// -40} leaves 40 units to the top and right edges.
RectTransform& Rect(Engine& e, const char* name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    return AnchoredRect(e, name, parent, anchor, position, size);
}

Text& Label(Engine& e, Transform& parent, const char* name, std::string text, int size, Color color,
            TextAnchor align, Vec2 anchor, Vec2 position, Vec2 box) {
    RectTransform& rt = Rect(e, name, parent, anchor, position, box);
    auto& t = rt.gameObject().AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    // Text takes no pointer hits, so a click on "PLAY" goes to the button behind it.
    t.raycastTarget = false;
    return t;
}

Image& Panel(Engine& e, Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
             Color color, const char* sprite = "panel_rounded") {
    RectTransform& rt = Rect(e, name, parent, anchor, position, size);
    auto& image = rt.gameObject().AddComponent<Image>();
    image.color = color;
    image.sprite.name = sprite;
    return image;
}

// Backings are created before what lies on them, so that later siblings draw on top; keep that
// order when adding elements.
void Interface(Engine& e, ShowcaseDirector& director) {
    e.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& canvas = canvasObject.transform();

    Panel(e, canvas, "TitleBack", {0.5f, 1.f}, {0.f, -24.f}, {880.f, 150.f}, Rgb(0.06f, 0.08f, 0.14f, 0.62f));
    Label(e, canvas, "Title", "PARKOUR ROOFTOPS", 72, Rgb(1.f, 0.84f, 0.25f), TextAnchor::MiddleCenter,
          {0.5f, 1.f}, {0.f, -40.f}, {860.f, 90.f});
    Label(e, canvas, "Subtitle", "17 runners - every pose of the rig", 32, Rgb(0.92f, 0.95f, 1.f),
          TextAnchor::MiddleCenter, {0.5f, 1.f}, {0.f, -118.f}, {860.f, 44.f});

    // The pose timer: a bar filling left to right, and a radial gauge.
    Panel(e, canvas, "BarBack", {0.f, 0.f}, {40.f, 40.f}, {520.f, 64.f}, Rgb(0.06f, 0.08f, 0.14f, 0.7f));
    // The fill sits 12 units inside its backing on every side: 40 + 12 = 52, 520 - 24 = 496 and 64
    // - 24 = 40. The gauge below uses the same inset.
    Image& bar = Panel(e, canvas, "BarFill", {0.f, 0.f}, {52.f, 52.f}, {496.f, 40.f},
                       Rgb(0.35f, 0.85f, 0.45f), "bar_fill");
    bar.fillMethod = FillMethod::Horizontal;
    // Only a starting value; the director's Update overwrites it with the elapsed share of the
    // slot.
    bar.SetFillAmount(0.5f);
    director.barFill = Handle<Image>(&bar);
    Label(e, canvas, "BarText", "Next pose", 28, Rgb(1.f, 1.f, 1.f), TextAnchor::MiddleLeft, {0.f, 0.f},
          {72.f, 52.f}, {440.f, 40.f});
    Panel(e, canvas, "GaugeBack", {1.f, 1.f}, {-40.f, -40.f}, {150.f, 150.f}, Rgb(0.06f, 0.08f, 0.14f, 0.7f),
          "circle");
    Image& gauge = Panel(e, canvas, "Gauge", {1.f, 1.f}, {-52.f, -52.f}, {126.f, 126.f},
                         Rgb(1.f, 0.55f, 0.2f), "circle");
    gauge.fillMethod = FillMethod::Radial360;
    gauge.SetFillAmount(0.5f);
    director.radialFill = Handle<Image>(&gauge);

    Image& play =
        Panel(e, canvas, "PlayButton", {1.f, 0.f}, {-40.f, 40.f}, {300.f, 110.f}, Rgb(0.98f, 0.45f, 0.16f));
    play.gameObject().AddComponent<Button>();
    Label(e, play.transform(), "PlayText", "PLAY", 56, Rgb(1.f, 1.f, 1.f), TextAnchor::MiddleCenter,
          {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 110.f});

    // One tag per name, in character order, because the director moves labels[i] to characters[i].
    for (size_t i = 0; i < kCharacterNames.size(); ++i) {
        RectTransform& rt = Rect(e, "NameTag", canvas, {0.f, 0.f}, {0.f, 0.f}, {112.f, 30.f});
        // Replaces the corner pivot from Rect, so the tag hangs centred below the point it is
        // given. The anchor stays at the canvas corner, which the director's placement relies on.
        rt.pivot = {0.5f, 1.f};
        auto& back = rt.gameObject().AddComponent<Image>();
        back.color = Rgb(0.05f, 0.07f, 0.12f, 0.6f);
        back.sprite.name = "tag_rounded";
        back.raycastTarget = false;
        Label(e, rt.transform(), "Name", std::string(kCharacterNames[i]), 19, Rgb(1.f, 1.f, 1.f),
              TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.f, 0.f}, {112.f, 30.f});
        director.labels.push_back(Handle<RectTransform>(&rt));
    }
}

}  // namespace

void BuildShowcase(Engine& e) {
    RegisterTextures(e);
    RenderSettings& settings = RenderSettings::Of(e);
    settings.ambientLight = Rgb(0.5f, 0.53f, 0.6f);
    settings.ambientIntensity = 1.f;
    settings.fog = true;
    // The roof's far corners are about 33 units from the camera, so the roof stays clear of fog,
    // while the towers fade with distance but never vanish completely.
    settings.fogStartDistance = 35.f;
    settings.fogEndDistance = 230.f;

    GameObject& cameraObject = e.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 40.f;
    camera.farClipPlane = 400.f;
    cameraObject.transform().SetPosition({0.f, 2.2f, -9.f});
    cameraObject.transform().LookAt(Vec3(0.f, 1.25f, 6.f));

    GameObject& sun = e.CreateObject("Sun");
    auto& light = sun.AddComponent<Light>();
    light.intensity = 1.05f;
    light.color = Rgb(1.f, 0.95f, 0.86f);
    sun.transform().SetEulerAngles({48.f, 35.f, 0.f});

    Rooftop(e);
    City(e);

    GameObject& directorObject = e.CreateObject("Showcase");
    auto& director = directorObject.AddComponent<ShowcaseDirector>();
    auto& music = directorObject.AddComponent<AudioSource>();
    // The bank hands out deferred clips, so taking the clip here doesn't synthesize the music.
    music.clip = SoundBank::Of(e).clips().menuMusic;
    music.loop = true;
    music.SetVolume(0.6f);
    music.playOnAwake = true;

    for (int i = 0; i < kCharacterCount; ++i) {
        GameObject& c = BuildCharacter(e, i);
        // Index 8 is the middle of the seventeen, so the row runs from x = -9.2 to 9.2, centred on
        // the camera's aim.
        c.transform().SetPosition({(static_cast<float>(i) - 8.f) * 1.15f, 0.f, 6.f});
        // A half turn makes the characters face the camera, which looks towards +z.
        c.transform().SetEulerAngles({0.f, 180.f, 0.f});
        // The rig and each of its hand trails are optional; whatever is missing is skipped.
        if (auto* rig = c.GetComponent<CharacterRig>()) {
            if (rig->leftHandTrail) rig->leftHandTrail->gameObject().SetActive(true);
            if (rig->rightHandTrail) rig->rightHandTrail->gameObject().SetActive(true);
        }
        auto* animator = c.GetComponent<Animator>();
        animator->speed = 1.f;
        director.characters.push_back(Handle<Animator>(animator));
    }
    Effects(e, director);
    Interface(e, director);
}

}  // namespace content
