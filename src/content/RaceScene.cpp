/*
 * Turns a course description into a playable race scene. BuildRace checks the course, creates the
 * runners' parent and the interface, and lets CourseLayout place the roofs and then the features
 * on them; the zones, runners, game manager, light and camera follow. The order matters because
 * later pieces take pointers to earlier ones: hints need the interface's text, the finish needs
 * the runners' parent, and the camera needs the player. The course runs along +z, x is the offset
 * across it, and heights are counted from the top of the roof a piece stands on.
 */
#include "content/RaceScene.h"

#include <fmt/format.h>

#include "content/AdBreakUi.h"
#include "content/CharacterModels.h"
#include "content/CityBuilder.h"
#include "content/ContentTextures.h"
#include "content/CourseBuilder.h"
#include "content/CourseCheck.h"
#include "content/JoystickRig.h"
#include "content/LevelAds.h"
#include "content/LevelInterface.h"
#include "content/RunnerRig.h"
#include "content/ScenePieces.h"
#include "content/SoundBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "engine/present/AnimatorController.h"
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
#include "gameplay/BreakGlass.h"
#include "gameplay/CameraControls.h"
#include "gameplay/EdgeWall.h"
#include "gameplay/Enemy.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"
#include "gameplay/Ground.h"
#include "gameplay/MovingTexture.h"
#include "gameplay/Obstacles.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/TimeScalTrigger.h"
#include "gameplay/TutorialLevels.h"
#include "gameplay/ZipMovement.h"
#include "gameplay/ZiplineMovement.h"
#include "menus/PlayerSound.h"
#include "menus/SoundManager.h"
#include "play/Checkpoint.h"
#include "play/CoinTrigger.h"
#include "play/DistanceMeter.h"
#include "play/EndFlag.h"
#include "play/GameManager.h"
#include "play/ResetCharactervalue.h"
#include "play/SelectEnv.h"
#include "play/SelectInGamePlayer.h"
#include "play/UIManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Type = gameplay::Obstacles::ObstaclesTypes;

namespace {

constexpr float kBuildingDepth = 14.f;  // roofs are building tops reaching this far down
// An absolute height, not one relative to a roof: a course whose roofs descend towards it leaves
// less room to fall before the volume is met.
constexpr float kKillY = -10.f;
constexpr float kHintLength = 7.f;
constexpr float kBarClearance = 1.95f;  // slide bars hang above the runner's capsule
constexpr Color kWall{0.72f, 0.42f, 0.32f, 1.f};
constexpr Color kHurdle{0.95f, 0.78f, 0.2f, 1.f};
constexpr Color kBar{0.25f, 0.55f, 0.95f, 1.f};
constexpr Color kPad{0.2f, 0.9f, 0.5f, 1.f};
constexpr Color kGlass{0.6f, 0.85f, 1.f, 0.45f};

const std::vector<std::string> kOpponentNames = {"Ace",  "Blaze", "Comet", "Dash", "Echo", "Flint",
                                                 "Gale", "Hawk",  "Iris",  "Jinx", "Kite", "Lynx"};

// A roof with its world extent worked out. `roof` points into the checked course, so the course
// must outlive the layout.
struct Placed {
    const Roof* roof;
    float zFrom, zTo, topY;
    GameObject* object;
};

// The course pieces in course order, with what later pieces refer to.
class CourseLayout {
public:
    // Keeps a reference to the course and copies nothing. The public fields `runners`,
    // `hintAnimator`, `hintText` and `coinSound` must be set before Build, which hands them to the
    // pieces as it creates them.
    CourseLayout(engine::Engine& e, const Course& course, engine::Transform* parent)
        : e_(e), course_(course), b_(e, parent) {}

    // Two passes: the first places every roof, the second adds the features. Wall runs and
    // checkpoints look ahead to the next roof, so its position has to be known before any feature
    // is built.
    void Build() {
        float z = 0.f, top = 0.f;
        for (const Roof& roof : course_.roofs) {
            // Gap and rise are relative to the roof before. A first roof of 20 m with no gap or
            // rise ends at z 20; a second with gap 4 and rise 1 then starts at z 24 with its top
            // at 1.
            z += roof.gapBefore;
            top += roof.rise;
            // The building's height grows with its roof, so all of them end at the same level: a
            // top at 3 gives 17 m, down to -14, below the kill volume.
            float width = RoofWidth(course_, roof);
            GameObject& o = b_.Platform(fmt::format("Roof{}", placed_.size()), z, z + roof.length, top, width,
                                        roof.x, top + kBuildingDepth);
            if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) {
                mesh->material().texture = course_.look.roofTexture;
                mesh->material().color = course_.look.roofTint;
                // One texture tile per 4 m, so that tiles keep their size on every roof: 8 by 20 m
                // repeats it 2 by 5 times.
                mesh->material().SetTextureScale(engine::Material::kBaseMap,
                                                 {width / 4.f, roof.length / 4.f});
            }
            placed_.push_back({&roof, z, z + roof.length, top, &o});
            z += roof.length;
        }
        for (size_t k = 0; k < placed_.size(); ++k) {
            const Placed& p = placed_[k];
            // Obstacle, Edge, PostPair, Glass and Zipline read this member instead of taking a
            // width, so it must be set before any of them runs for a roof.
            width_ = RoofWidth(course_, *p.roof);
            // Only a real gap gets an edge volume; roofs that touch, and the last one, have none.
            bool gapAfter = k + 1 < placed_.size() && placed_[k + 1].roof->gapBefore > 0.f;
            if (gapAfter) Edge(p);
            for (const Feature& f : p.roof->features) AddFeature(k, f);
        }
        float end = placed_.empty() ? 0.f : placed_.back().zTo;
        // Lies from y -11 to -9, 200 m to either side, and from 100 m before the course's origin
        // to 100 m past its end, so that a runner who leaves the roofs sideways still meets it.
        GameObject& kill = b_.Volume("KillVolume", {0.f, kKillY, end / 2.f}, {400.f, 2.f, end + 200.f});
        kill.AddComponent<gameplay::Ground>();
    }

    const std::vector<Placed>& placed() const { return placed_; }
    GameObject* zipButton = nullptr;
    engine::Animator* hintAnimator = nullptr;
    engine::Text* hintText = nullptr;

private:
    void Edge(const Placed& p) {
        float x = p.roof->x;
        // Covers the last stretch of the roof, from 1.4 m to 0.2 m before the gap, so the runner
        // touches it while still on the roof.
        GameObject& v = b_.Volume("Edge", {x, p.topY + 1.f, p.zTo - 0.8f}, {width_, 2.f, 1.2f});
        v.AddComponent<gameplay::EdgeWall>();
    }

    // A 2 m high trigger over the roof's full width, so no lane avoids it. It only tells the
    // runner which move is due; the visible obstacle is a separate piece placed by the caller.
    GameObject& Obstacle(const char* name, Type type, float x, float z, float top, float depth = 1.f) {
        GameObject& v = b_.Volume(name, {x, top + 1.f, z}, {width_, 2.f, depth});
        v.AddComponent<gameplay::Obstacles>().obstaclesType = type;
        return v;
    }

    void AddFeature(size_t k, const Feature& f) {
        const Placed& p = placed_[k];
        // `at` counts from the start of the feature's own roof, so moving or resizing earlier
        // roofs carries the feature along.
        float x = p.roof->x, top = p.topY, z = p.zFrom + f.at, w = width_;
        switch (f.kind) {
            case FeatureKind::Hurdle:
                // The trigger comes before the hurdle, from 1.7 m to 0.7 m ahead of it, because
                // the jump must be under way when the runner arrives.
                Obstacle("HurdleVolume", Type::JumpOver, x, z - 1.2f, top);
                b_.Box("Hurdle", {x, top + 0.25f, z}, {w, 0.5f, 0.25f}, kHurdle);
                break;
            case FeatureKind::SlideBar:
                Obstacle("SlideVolume", Type::GoUnder, x, z - 1.f, top);
                // The bar's underside is at exactly kBarClearance; its centre is half its
                // thickness higher. The posts, 2.25 m high, end level with its top.
                b_.Box("SlideBar", {x, top + kBarClearance + 0.15f, z}, {w, 0.3f, 0.3f}, kBar);
                PostPair(x, z, top, kBarClearance + 0.3f);
                break;
            case FeatureKind::LongSlide:
                // Ahead of the canopy as the slide bar's volume is: a runner faster than the
                // course's speed reaches the canopy before a slide started at its edge lowers it.
                Obstacle("LongSlideVolume", Type::LongSlide, x, z - 1.f, top, 1.f);
                b_.Box("Canopy", {x, top + kBarClearance + 0.1f, z + f.length / 2.f}, {w, 0.2f, f.length},
                       kBar);
                // Here the posts stop at the canopy's underside, one pair at each end of its
                // length.
                PostPair(x, z, top, kBarClearance);
                PostPair(x, z + f.length, top, kBarClearance);
                break;
            case FeatureKind::Booster: {
                // The trigger spans the full width although the pad shows only 60 percent of it,
                // so every runner gets this boost.
                Obstacle("BoosterVolume", Type::Booster, x, z, top, 0.8f);
                GameObject& pad = b_.Visual("BoosterPad", {x, top + 0.02f, z}, {w * 0.6f, 0.04f, 1.2f}, kPad);
                Scroll(pad, {0.f, -0.02f});
                break;
            }
            case FeatureKind::SideBooster: {
                // A lane to one side of the centre line, the sides taking turns along the course:
                // the speed is for the runner who steers onto it.
                float lane = x + (strips_++ % 2 == 0 ? 1.f : -1.f) * w * kStripOffset;
                // On a roof 10 m wide the first lane is centred at +3 and is 3.4 m wide, from 1.3
                // to 4.7: clear of the centre line and still on the roof. The next one lies at -3.
                GameObject& v =
                    b_.Volume("SideBoosterVolume", {lane, top + 1.f, z}, {w * kStripWidth, 2.f, 1.f});
                v.AddComponent<gameplay::Obstacles>().obstaclesType = Type::SideBooster;
                GameObject& strip =
                    b_.Visual("SpeedStrip", {lane, top + 0.02f, z}, {w * kStripWidth, 0.04f, 2.f}, kPad);
                Scroll(strip, {0.f, -0.03f});
                break;
            }
            case FeatureKind::Vault:
                // Shallower than the other triggers and wholly ahead of the block: it ends 1 m
                // before the block's centre, whose front face is 0.35 m before that centre.
                Obstacle("VaultVolume", Type::Vaultable, x, z - 1.3f, top, 0.6f);
                b_.Box("VaultBlock", {x, top + 0.3f, z}, {w, 0.6f, 0.7f}, kWall);
                break;
            case FeatureKind::Glass:
                Glass(x, z, top);
                break;
            case FeatureKind::SlowMotion: {
                GameObject& v = b_.Volume("SlowMotion", {x, top + 1.f, z}, {w, 2.f, 1.f});
                v.AddComponent<gameplay::TimeScalTrigger>().isTimescale = true;
                break;
            }
            case FeatureKind::Hint: {
                // Long enough for the panel to be read on the way through.
                GameObject& v =
                    b_.Volume("Hint", {x, top + 1.f, z + kHintLength / 2.f}, {w, 2.f, kHintLength});
                auto& hint = v.AddComponent<gameplay::TutorialLevels>();
                hint.tutorialNo = f.hint;
                hint.textAnimator = hintAnimator;
                hint.text = hintText;
                break;
            }
            case FeatureKind::Zipline:
                Zipline(x, z, top, f.length);
                break;
            case FeatureKind::WallRun: {
                // The walls span the gap to the next roof, so on the last roof there is nothing to
                // build.
                if (k + 1 >= placed_.size()) break;
                float from = p.zTo, to = placed_[k + 1].zFrom;
                // For this feature `length` is the distance between the two walls. Zero puts them
                // 0.2 m inside the roof's edges: a width of 8 gives 3.8 to either side.
                float half = f.length > 0.f ? f.length / 2.f : w / 2.f - 0.2f;
                // The walls reach 1 m over both roofs, so that a runner is beside one before
                // leaving the first roof and until landing on the next.
                b_.SideWall("WallRunLeft", x - half, from - 1.f, to + 1.f, top - 3.f, 6.f);
                b_.SideWall("WallRunRight", x + half, from - 1.f, to + 1.f, top - 3.f, 6.f);
                break;
            }
            case FeatureKind::Checkpoint: {
                GameObject& v = b_.Volume("Checkpoint", {x, top + 1.5f, z}, {w, 3.f, 1.f});
                auto& checkpoint = v.AddComponent<play::Checkpoint>();
                // The pads lie 3 m into the next roof, past the gap, so a runner put back there
                // need not repeat the jump. On the last roof they fall back to that same roof.
                const Placed& next = k + 1 < placed_.size() ? placed_[k + 1] : p;
                float nextW = RoofWidth(course_, *next.roof);
                // Three lanes by the width of the roof the pads lie on, not that of the
                // checkpoint: 8 m gives -2, 0 and 2.
                for (float lane : {-nextW / 4.f, 0.f, nextW / 4.f}) {
                    GameObject& pad = b_.Visual(
                        "LandingPad", {next.roof->x + lane, next.topY + 0.01f, next.zFrom + 3.f},
                        {1.2f, 0.02f, 1.2f}, Color{1.f, 1.f, 1.f, 0.5f}, engine::MeshKind::Cylinder);
                    checkpoint.correspondingPlatform.emplace_back(&pad);
                }
                b_.Visual("CheckpointArch", {x, top + 3.1f, z}, {w, 0.2f, 0.2f}, Color{0.3f, 0.9f, 1.f, 1.f});
                break;
            }
            case FeatureKind::Coins:
                // A row along the course, 1.5 m from coin to coin, starting at the feature's
                // position; a count of zero places none.
                for (int c = 0; c < f.count; ++c) Coin({x, top + 0.9f, z + 1.5f * static_cast<float>(c)});
                break;
            case FeatureKind::Finish: {
                GameObject& v = b_.Volume("Finish", {x, top + 1.5f, z}, {w, 3.f, 1.f});
                // Takes the runners' parent by handle, so runners added to it after the course is
                // built are still found.
                v.AddComponent<play::EndFlag>().playerParent = runners;
                b_.Visual("FinishPoleL", {x - w / 2.f, top + 2.f, z}, {0.2f, 4.f, 0.2f}, Color::White());
                b_.Visual("FinishPoleR", {x + w / 2.f, top + 2.f, z}, {0.2f, 4.f, 0.2f}, Color::White());
                b_.Visual("FinishBanner", {x, top + 3.6f, z}, {w, 0.8f, 0.1f},
                          Color{0.95f, 0.2f, 0.25f, 1.f});
                break;
            }
        }
    }

    void Coin(Vec3 at) {
        GameObject& coin = b_.Visual("Coin", at, {0.5f, 0.06f, 0.5f}, Color{1.f, 0.82f, 0.2f, 1.f},
                                     engine::MeshKind::Cylinder);
        // The cylinder's axis is turned from upright to along the course, so the coin shows its
        // round face to the runner coming towards it.
        coin.transform().SetEulerAngles({90.f, 0.f, 0.f});
        coin.layer = kTriggerLayer;
        if (auto* mesh = coin.GetComponent<engine::MeshRenderer>()) mesh->isStatic = false;  // it vanishes
        coin.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        auto& trigger = coin.AddComponent<play::CoinTrigger>();
        trigger.audio = coinSound;
        trigger.audioClip = SoundBank::Of(e_).clips().coin;
    }

public:
    // A selection zone across the course at `at` metres into roof `roof`.
    void Zone(const ZonePlacement& zone) {
        // Zones name roofs by index and come from outside the course, so an index past its end is
        // skipped. Call this after Build, as there are no placed roofs before it.
        if (zone.roof >= placed_.size()) return;
        const Placed& p = placed_[zone.roof];
        // The width is worked out afresh, because width_ still holds that of the last roof built.
        float x = p.roof->x, top = p.topY, z = p.zFrom + zone.at, w = RoofWidth(course_, *p.roof);
        bool character = zone.kind == ZonePlacement::Kind::Character;
        GameObject& v =
            b_.Volume(character ? "CharacterZone" : "EnvironmentZone", {x, top + 1.5f, z}, {w, 3.f, 1.5f});
        Color glow = character ? Color{0.75f, 0.3f, 1.f, 0.55f} : Color{0.2f, 0.95f, 0.6f, 0.55f};
        b_.Visual("ZoneArch", {x, top + 3.3f, z}, {w, 0.3f, 0.3f}, glow);
        b_.Visual("ZoneFloor", {x, top + 0.02f, z}, {w, 0.03f, 1.5f}, glow);
        if (!character) {
            v.AddComponent<play::SelectEnv>();
            return;
        }
        // The offered runner stands on a plinth beside the arch.
        b_.Visual("ZonePlinth", {x + w / 2.f + 0.8f, top + 0.3f, z}, {1.f, 0.6f, 1.f}, glow);
        std::vector<engine::Prefab> models = CharacterModels();
        auto& offer = v.AddComponent<play::SelectInGamePlayer>();
        offer.Playerindex = zone.offer;
        // Every model is created hidden, in the order of CharacterModels, so that the offer's
        // index picks from the same order. The reset comes after the loop, once the list is full.
        for (size_t k = 0; k < models.size(); ++k) {
            GameObject& figure = e_.Instantiate(models[k], &v.transform());
            figure.transform().SetPosition({x + w / 2.f + 0.8f, top + 0.6f, z});
            figure.transform().SetEulerAngles({0.f, 180.f, 0.f});
            figure.transform().SetLocalScale(Vec3(1.f));
            figure.SetActive(false);
            offer.players.emplace_back(&figure);
        }
        offer.ResetPlayerSelection();
        // Collected so that BuildRace can hand them all to one reset component; environment zones
        // have left the method before this.
        characterZones.emplace_back(&v);
    }
    std::vector<engine::Handle<GameObject>> characterZones;
    engine::Handle<engine::AudioSource> coinSound;

private:
    // Posts are centred on the two edges of the current roof and stand on it; `height` is their
    // full length.
    void PostPair(float x, float z, float top, float height) {
        for (float side : {-1.f, 1.f})
            b_.Visual("Post", {x + side * width_ / 2.f, top + height / 2.f, z}, {0.15f, height, 0.15f},
                      Color{0.3f, 0.3f, 0.35f, 1.f});
    }

    void Scroll(GameObject& o, Vec2 step) {
        if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) {
            // The texture is moved as the game runs, so the mesh must not be treated as fixed.
            mesh->isStatic = false;
            mesh->material().texture = "chevrons";
        }
        o.AddComponent<gameplay::MovingTexture>().moveDirection = step;
    }

    void Glass(float x, float z, float top) {
        // The trigger reaches from 1.5 m before z to 1.5 m past it and the pane stands at z + 0.4,
        // so a runner is inside the trigger 1.9 m before reaching the glass.
        GameObject& v = b_.Volume("GlassVolume", {x, top + 1.2f, z}, {width_, 2.4f, 3.f});
        auto& glass = v.AddComponent<gameplay::BreakGlass>();
        constexpr int kColumns = 5, kRows = 3;
        // Five columns fill the roof's width and three rows of 0.8 m the trigger's height of 2.4
        // m. On a 10 m roof each piece is 2 m wide.
        float pieceW = width_ / kColumns, pieceH = 0.8f;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                GameObject& piece = e_.CreateObject("GlassPiece");
                piece.layer = kDebrisLayer;
                piece.transform().SetPosition(
                    {x - width_ / 2.f + pieceW * (c + 0.5f), top + pieceH * (r + 0.5f), z + 0.4f});
                // A slight tilt so that the pieces topple and scatter as they land.
                piece.transform().SetEulerAngles(
                    {3.f * static_cast<float>(c - 2), 0.f, 4.f * static_cast<float>(r - 1)});
                // The 4 percent left off each side keeps neighbouring pieces from starting pressed
                // together, which the physics would push apart.
                piece.transform().SetLocalScale({pieceW * 0.96f, pieceH * 0.96f, 0.06f});
                piece.AddComponent<engine::BoxCollider>();
                auto& body = piece.AddComponent<engine::Rigidbody>();
                body.SetMass(0.2f);
                // A piece slower than about 0.6 m/s for a moment is at rest (and leaves the physics).
                body.SetSleepThreshold(0.2f);
                auto& mesh = piece.AddComponent<engine::MeshRenderer>();
                mesh.mesh = engine::MeshKind::Box;
                mesh.material().color = kGlass;
                // BreakGlass gets each body, so it can act on the pieces without searching the
                // scene for them.
                glass.rigid.emplace_back(&body);
            }
    }

    void Zipline(float x, float z, float top, float length) {
        constexpr float kHang = 2.3f;  // the hanger's height above the roof
        GameObject& foot = b_.Volume("ZiplineFoot", {x, top + 1.f, z}, {width_, 2.f, 2.f});
        GameObject& ride = e_.CreateObject("Zipline");
        auto& zipline = ride.AddComponent<gameplay::ZiplineMovement>();
        GameObject& start = e_.CreateObject("ZiplineStart", &ride.transform());
        start.transform().SetPosition({x, top + kHang, z + 1.f});
        GameObject& end = e_.CreateObject("ZiplineEnd", &ride.transform());
        // The ride is level and measured from this roof: it starts 1 m past the feature's position
        // and ends `length` metres on, at the same height whatever the next roof's rise.
        end.transform().SetPosition({x, top + kHang, z + 1.f + length});
        zipline.ziplineStartPoint = &start;
        zipline.ziplineEndPoint = &end;
        // The foot volume on the roof is what the runner touches, while the ride itself belongs to
        // the other object, so the two are linked here.
        foot.AddComponent<gameplay::ZipMovement>().ziplineMovement = &zipline;
        Color steel{0.25f, 0.25f, 0.28f, 1.f};
        // The cable hangs 0.9 m above the ride's path, at 3.2 m, the height of the mast tops. It
        // is 2 m longer than the ride, so it reaches from one mast to the other.
        b_.Visual("ZiplineCable", {x, top + kHang + 0.9f, z + 1.f + length / 2.f},
                  {0.05f, 0.05f, length + 2.f}, steel);
        b_.Visual("ZiplineMastA", {x + 0.9f, top + 1.6f, z}, {0.15f, 3.2f, 0.15f}, steel);
        b_.Visual("ZiplineMastB", {x + 0.9f, top + 1.6f, z + 2.f + length}, {0.15f, 3.2f, 0.15f}, steel);
    }

public:
    engine::Handle<GameObject> runners;

private:
    engine::Engine& e_;
    const Course& course_;
    CourseBuilder b_;
    std::vector<Placed> placed_;
    float width_ = 0.f;  // of the roof whose pieces are being placed
    // Counts over the whole course and not per roof, so that the sides keep alternating from roof
    // to roof.
    int strips_ = 0;     // speed strips placed so far
    // A speed strip: a lane of this share of the roof's width, its centre this share off the centre
    // line.
    static constexpr float kStripWidth = 0.34f, kStripOffset = 0.3f;
};

// The runner's own bursts sit at its chest.
engine::ParticleSystem& RunnerConfetti(engine::Engine& e, engine::Transform& parent, const char* name) {
    engine::ParticleSystem& ps = Confetti(e, parent, name);
    ps.transform().SetLocalPosition({0.f, 1.5f, 0.f});
    return ps;
}

}  // namespace

// Builds the whole scene in one call, into an engine that should not hold a race yet, as it
// creates its own game manager, sun and main camera.
void BuildRace(engine::Engine& e, const Course& courseData, const RaceExtras& extras) {
    // A local copy that lives to the end of this function; the layout refers to it throughout, so
    // it must be declared before the layout.
    const Course course = CheckedCourse(courseData);
    const CourseLook& look = course.look;
    RegisterTextures(e);
    engine::RenderSettings& settings = engine::RenderSettings::Of(e);
    settings.ambientLight = look.ambient;
    settings.fog = true;
    settings.fogStartDistance = look.fogStart;
    settings.fogEndDistance = look.fogEnd;
    AddSoundManager(e);

    GameObject& runners = e.CreateObject("Runners");
    GameObject& courseObject = e.CreateObject("Course");
    CourseLayout layout(e, course, &courseObject.transform());
    layout.runners = &runners;
    std::string caption = extras.caption;
    // An explicit caption wins. Otherwise the five letters of "Level" are cut off, so "Level3"
    // becomes "LEVEL 3"; a course with another kind of name keeps an empty caption.
    if (caption.empty() && course.name.starts_with("Level")) caption = "LEVEL " + course.name.substr(5);
    LevelInterface hud = BuildLevelInterface(e, {.caption = caption});
    // The hints take these two as they are built, so the interface has to exist before
    // layout.Build.
    layout.hintAnimator = hud.hintAnimator;
    layout.hintText = hud.hintText;
    layout.zipButton = hud.zipButton;
    auto& coinSound = courseObject.AddComponent<engine::AudioSource>();
    coinSound.SetVolume(0.5f);  // a row of coins rings several times a second, over the music
    layout.coinSound = &coinSound;
    layout.Build();
    BuildCity(e, course);
    for (const ZonePlacement& zone : extras.zones) layout.Zone(zone);
    // A course without character zones gets no reset object, and the UI manager's reference to one
    // stays as it was.
    if (!layout.characterZones.empty()) {
        GameObject& reset = e.CreateObject("ZoneReset");
        reset.AddComponent<play::ResetCharactervalue>().characterModel = layout.characterZones;
        hud.ui->resetValues = reset.GetComponent<play::ResetCharactervalue>();
    }
    EnsureLevelAds(e);

    // Lanes side by side across the start roof; the player in the lane next to the centre line.
    float startX = course.roofs.empty() ? 0.f : course.roofs.front().x;
    // One lane each for the opponents and one for the player. Three opponents give four lanes at
    // -1.5, -0.5, 0.5 and 1.5 spacings from the centre, the player in lane 2 at 0.5; two opponents
    // put the player right on the centre line.
    int count = static_cast<int>(course.opponents.size()) + 1;
    int playerLane = count / 2;
    auto laneX = [&](int lane) {
        return startX + (static_cast<float>(lane) - (count - 1) / 2.f) * kLaneSpacing;
    };
    gameplay::PlayerScript& player =
        BuildPlayerRunner(e, {laneX(playerLane), 0.f, kRaceStartZ},
                          {.placeholderModel = false, .parent = &runners.transform()});
    player.forwardMoveSpeed = course.speed;
    player.confettiEffect = &RunnerConfetti(e, player.transform(), "Confetti");
    player.fallingConfetti = &RunnerConfetti(e, player.transform(), "FallingConfetti");
    player.gameObject().AddComponent<play::DistanceMeter>();
    if (auto* sound = player.gameObject().GetComponentInChildren<menus::PlayerSound>())
        sound->glassBreakSound = SoundBank::Of(e).clips().glass;
    // A separate object that stays at the start while the runner moves away, so a fall before the
    // first checkpoint has a place to return to. The opponents get the same below.
    GameObject& playerStart = e.CreateObject("PlayerStart");
    playerStart.transform().SetPosition(player.transform().position());
    player.lastCheckpoint = &playerStart;

    int lane = 0;
    for (size_t k = 0; k < course.opponents.size(); ++k, ++lane) {
        // Steps over the player's lane: with three opponents and the player in lane 2, they take
        // lanes 0, 1 and 3.
        if (lane == playerLane) ++lane;
        gameplay::Enemy& enemy =
            BuildOpponentRunner(e, {laneX(lane), 0.f, kRaceStartZ}, &runners.transform());
        enemy.forwardMoveSpeed = course.opponents[k].speed;
        enemy.jumpStrength = course.opponents[k].jumpStrength;
        enemy.smoothTranslation = 3.f;
        GameObject& start = e.CreateObject(fmt::format("OpponentStart{}", k));
        start.transform().SetPosition(enemy.transform().position());
        enemy.lastCheckpoint = &start;
        enemy.gameObject().GetComponent<play::DistanceMeter>()->playerNames = kOpponentNames;
    }

    GameObject& game = e.CreateObject("GameManager");
    auto& gameManager = game.AddComponent<play::GameManager>();
    gameManager.allPlayersTransform = &runners;
    gameManager.availableModels = CharacterModels();
    // One entry per opponent, so the list's size follows the course.
    gameManager.enemiesAnimatorSpeed.assign(course.opponents.size(), 1.2f);
    // The sun's intensity goes through the game manager; only its colour and angles are set on the
    // light's own object.
    gameManager.lightAmount = look.sunIntensity;

    GameObject& sun = e.CreateObject("Sun");
    auto& light = sun.AddComponent<engine::Light>();
    light.color = look.sunColor;
    sun.AddComponent<play::LightSettings>();
    sun.transform().SetEulerAngles({look.sunPitch, look.sunYaw, 0.f});

    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 55.f;
    camera.farClipPlane = 400.f;
    camera.skyTop = look.skyTop;
    camera.skyHorizon = look.skyHorizon;
    auto& follow = cam.AddComponent<gameplay::CameraControls>();
    follow.offset = {0.f, 3.6f, -6.5f};
    follow.player = &player;
    // Starts at the position the follow offset asks for, so the camera need not travel to the
    // player in the first frames.
    cam.transform().SetPositionAndRotation(player.transform().position() + follow.offset,
                                           engine::math::Euler(17.f, 0.f, 0.f));
    BuildAdBreaks(e);
    auto& confetti = Confetti(e, cam.transform(), "CameraConfetti");
    confetti.transform().SetLocalPosition({0.f, 0.f, 4.f});
    // Plays as soon as it becomes active, and it is made inactive in the next step; so activating
    // the object is all it takes to fire the burst.
    confetti.main.playOnAwake = true;
    confetti.gameObject().SetActive(false);
    follow.Confeti = &confetti.gameObject();
}

void BuildRace(engine::Engine& e, const Course& course) {
    // With empty extras the race has no selection zones, and its caption comes from the course's
    // name.
    BuildRace(e, course, {});
}

}  // namespace content
