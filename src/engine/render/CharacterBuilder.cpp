/*
 * Builds one playable character as a tree of empty bone objects with coloured primitive meshes
 * hung on them. BuildCharacter makes the root with its Animator and CharacterRig, then a
 * short-lived Builder fills in the skeleton and body, the character's props and the hand trails.
 * The rig's bone table is the shared state: Body writes it, while Props and Trails look bones up
 * in it, so Body has to run first. One roster index selects the name, the palette and the props,
 * so those three lists must keep the same order.
 */
#include "engine/render/CharacterBuilder.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/present/Animator.h"
#include "engine/present/Renderer.h"
#include "engine/present/TrailRenderer.h"
#include "engine/render/CharacterRig.h"

namespace engine {
namespace {

// Splits 0xRRGGBB into bytes and divides each by 255, with alpha fixed at 1. For example 0xFF5050
// gives red 255/255 = 1 and green and blue 80/255, about 0.314.
Color Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, 1.f};
}

// PaletteOf fills this by position, so the order of the fields is part of its contract: reordering
// two colours would compile and silently repaint the whole roster.
struct Palette {
    Color skin, shirt, sleeves, pants, shoes, hair;
    // These flags change what Body does with the colours: short sleeves paint the forearms in
    // skin, shorts do the same for the shins, and bald leaves out the hair sphere. An entry that
    // stops early keeps the defaults given here, which is why most entries don't mention bald.
    bool shortSleeves = true, shorts = false, bald = false;
};

// Holds references to the engine, the root and the rig for the length of one BuildCharacter call;
// it owns none of them.
class Builder {
public:
    Builder(Engine& e, GameObject& root, CharacterRig& rig) : e_(e), root_(root), rig_(rig) {}

    // Creates a joint and records it in the rig twice over: the handle lets the rig turn it later,
    // and the rest position is what the rig adds its hips offset to. The position is relative to
    // the parent joint, not to the root.
    Transform& Bone(RigBone b, Transform& parent, Vec3 position, const char* name) {
        GameObject& o = e_.CreateObject(name, &parent);
        o.transform().SetLocalPosition(position);
        rig_.bones[static_cast<size_t>(b)] = Handle<GameObject>(&o);
        rig_.restPositions[static_cast<size_t>(b)] = position;
        return o.transform();
    }
    // Dereferences the stored handle without a check, so the bone must already have been made by
    // Body.
    Transform& bone(RigBone b) { return rig_.bones[static_cast<size_t>(b)]->transform(); }

    // Hangs a mesh on a bone as a child object of its own. The scale goes on that child and not on
    // the bone, because a scaled bone would also stretch every joint and part below it.
    GameObject& Part(Transform& bone, MeshKind mesh, Vec3 position, Vec3 scale, Color color,
                     Vec3 euler = {}) {
        GameObject& o = e_.CreateObject("part", &bone);
        o.transform().SetLocalPosition(position);
        o.transform().SetLocalScale(scale);
        // A zero rotation is skipped, leaving the new object with the rotation it was created
        // with.
        if (euler != Vec3(0.f)) o.transform().SetLocalEulerAngles(euler);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.castShadows = true;
        // Each part gets a material of its own, so recolouring one part later doesn't touch the
        // others.
        auto material = std::make_shared<Material>();
        material->color = color;
        r.sharedMaterial = std::move(material);
        return o;
    }
    // Takes a bone by name for Props and Trails-style callers that don't hold its Transform; it
    // resolves the bone and forwards to the overload above.
    GameObject& Part(RigBone b, MeshKind mesh, Vec3 position, Vec3 scale, Color color, Vec3 euler = {}) {
        return Part(bone(b), mesh, position, scale, color, euler);
    }

    // Makes all the joints first and the meshes after, parents before children since each joint
    // needs its parent's Transform. Heights add up along the chain: the ankle ends at 0.95 - 0.03
    // - 0.43 - 0.42 = 0.07 above the root, which puts the feet at the root's origin. Changing a
    // hip, knee or ankle offset means adjusting the others to keep the feet on the ground.
    void Body(const Palette& p) {
        Transform& hips = Bone(RigBone::Hips, root_.transform(), {0.f, 0.95f, 0.f}, "Hips");
        Transform& torso = Bone(RigBone::Torso, hips, {0.f, 0.05f, 0.f}, "Torso");
        Transform& head = Bone(RigBone::Head, torso, {0.f, 0.55f, 0.f}, "Head");
        for (bool left : {true, false}) {
            // The character faces +Z with +X to its right, so the left side takes the negative X.
            float side = left ? -1.f : 1.f;
            Transform& shoulder = Bone(left ? RigBone::ShoulderL : RigBone::ShoulderR, torso,
                                       {0.27f * side, 0.47f, 0.f}, left ? "ShoulderL" : "ShoulderR");
            Transform& elbow = Bone(left ? RigBone::ElbowL : RigBone::ElbowR, shoulder, {0.f, -0.29f, 0.f},
                                    left ? "ElbowL" : "ElbowR");
            // The returned Transform is dropped because nothing in the skeleton hangs from a hand;
            // props and trails find it again through the rig.
            Bone(left ? RigBone::HandL : RigBone::HandR, elbow, {0.f, -0.27f, 0.f}, left ? "HandL" : "HandR");
            Transform& thigh = Bone(left ? RigBone::ThighL : RigBone::ThighR, hips,
                                    {0.11f * side, -0.03f, 0.f}, left ? "ThighL" : "ThighR");
            Transform& knee = Bone(left ? RigBone::KneeL : RigBone::KneeR, thigh, {0.f, -0.43f, 0.f},
                                   left ? "KneeL" : "KneeR");
            Bone(left ? RigBone::FootL : RigBone::FootR, knee, {0.f, -0.42f, 0.f}, left ? "FootL" : "FootR");
        }
        Part(hips, MeshKind::Box, {0.f, 0.f, 0.f}, {0.38f, 0.2f, 0.23f}, p.pants);
        // The torso joint sits at the waist, so its mesh is raised by 0.27, about half way to the
        // head joint at 0.55. Limb meshes follow the same idea downwards: the thigh mesh is at
        // -0.21 on a 0.43 long thigh.
        Part(torso, MeshKind::Capsule, {0.f, 0.27f, 0.f}, {0.44f, 0.25f, 0.26f}, p.shirt);
        Part(torso, MeshKind::Cylinder, {0.f, 0.53f, 0.f}, {0.1f, 0.04f, 0.1f}, p.skin);
        Part(head, MeshKind::Sphere, {0.f, 0.14f, 0.f}, {0.26f, 0.3f, 0.27f}, p.skin);
        // Eyes, so the facing reads at a glance.
        for (float side : {-1.f, 1.f})
            Part(head, MeshKind::Sphere, {0.055f * side, 0.17f, 0.125f}, Vec3(0.04f), Hex(0x202020));
        // The hair is slightly larger than the head sphere, but raised and set back by 0.02 so
        // that the face stays uncovered.
        if (!p.bald) Part(head, MeshKind::Sphere, {0.f, 0.2f, -0.02f}, {0.28f, 0.22f, 0.28f}, p.hair);
        for (bool left : {true, false}) {
            RigBone sh = left ? RigBone::ShoulderL : RigBone::ShoulderR;
            RigBone el = left ? RigBone::ElbowL : RigBone::ElbowR;
            RigBone ha = left ? RigBone::HandL : RigBone::HandR;
            RigBone th = left ? RigBone::ThighL : RigBone::ThighR;
            RigBone kn = left ? RigBone::KneeL : RigBone::KneeR;
            RigBone ft = left ? RigBone::FootL : RigBone::FootR;
            Part(sh, MeshKind::Capsule, {0.f, -0.13f, 0.f}, {0.12f, 0.15f, 0.12f}, p.sleeves);
            // The forearm shows skin under short sleeves, while the upper arm takes the sleeve
            // colour either way.
            Part(el, MeshKind::Capsule, {0.f, -0.12f, 0.f}, {0.1f, 0.14f, 0.1f},
                 p.shortSleeves ? p.skin : p.sleeves);
            Part(ha, MeshKind::Sphere, {0.f, -0.02f, 0.f}, Vec3(0.1f), p.skin);
            Part(th, MeshKind::Capsule, {0.f, -0.21f, 0.f}, {0.16f, 0.23f, 0.16f}, p.pants);
            Part(kn, MeshKind::Capsule, {0.f, -0.2f, 0.f}, {0.13f, 0.22f, 0.13f},
                 p.shorts ? p.skin : p.pants);
            // The shoe is pushed 0.05 forward of the ankle so that the toes point along +Z.
            Part(ft, MeshKind::Box, {0.f, -0.03f, 0.05f}, {0.13f, 0.09f, 0.27f}, p.shoes);
        }
    }

    // Makes a trail object under each hand, so it follows the hand's motion, and stores its handle
    // in the rig for whoever switches it on. Needs the hand bones from Body.
    void Trails(Color color) {
        for (bool left : {true, false}) {
            GameObject& o = e_.CreateObject(left ? "LeftHandTrail" : "RightHandTrail",
                                            &bone(left ? RigBone::HandL : RigBone::HandR));
            auto& trail = o.AddComponent<TrailRenderer>();
            trail.time = 0.35f;
            trail.startWidth = 0.09f;
            // Zero end width together with the zero end alpha below makes the ribbon taper and
            // fade out instead of stopping at a hard edge.
            trail.endWidth = 0.f;
            trail.startColor = color.WithAlpha(0.85f);
            trail.endColor = color.WithAlpha(0.f);
            trail.minVertexDistance = 0.05f;
            // The whole object is switched off, not just the component, so turning a trail on
            // means activating its object.
            o.SetActive(false);
            (left ? rig_.leftHandTrail : rig_.rightHandTrail) = Handle<TrailRenderer>(&trail);
        }
    }

private:
    Engine& e_;
    GameObject& root_;
    CharacterRig& rig_;
};

// Values come in the order skin, shirt, sleeves, pants, shoes, hair, then the shortSleeves, shorts
// and bald flags. An index without a case gets the last palette, though BuildCharacter has already
// replaced such an index by 0.
Palette PaletteOf(int index) {
    const Color fair = Hex(0xF1C7A5), tan = Hex(0xD59A6A), brown = Hex(0x8D5A3B), dark = Hex(0x5E3B26);
    switch (index) {
        case 0:  // amazon
            return {tan,           Hex(0x4E7D2E), Hex(0x4E7D2E), Hex(0x6B4A2A),
                    Hex(0x7A5230), Hex(0x2B1A10), true,          true};
        case 1:  // baseball
            return {fair,          Hex(0xF4F4F0), Hex(0x1F3D8A), Hex(0xEDEDE6),
                    Hex(0x1F3D8A), Hex(0x5A3A22), true,          false};
        case 2:  // bio-hazard suit
            // Skin, shirt and sleeves share one yellow so that head and hands read as part of the
            // suit. The hair colour is a placeholder for position's sake, since bald is set.
            return {Hex(0xF2C318), Hex(0xF2C318), Hex(0xF2C318), Hex(0xE0B010), Hex(0x2A2A2A),
                    Hex(0xF2C318), false,         false,         true};
        case 3:  // boxer
            // Shirt and sleeves repeat the skin colour, which gives a bare chest and arms without
            // a special case in Body.
            return {brown, brown, brown, Hex(0xC81E1E), Hex(0xF0F0F0), Hex(0x1A1A1A), true, true};
        case 4:  // clown
            return {Hex(0xFBE9E0), Hex(0xFFD21F), Hex(0x2FA3E6), Hex(0x8E3FD0),
                    Hex(0xE52222), Hex(0xFF5A1F), false,         false};
        case 5:  // flaty boss
            return {fair,          Hex(0x2E3138), Hex(0x2E3138), Hex(0x2A2C33),
                    Hex(0x111111), Hex(0x3A3A3A), false,         false};
        case 6:  // footballer
            return {tan,           Hex(0xD3212D), Hex(0xD3212D), Hex(0xF5F5F5),
                    Hex(0x111111), Hex(0x221812), true,          true};
        case 7:  // goalkeeper
            return {fair,          Hex(0x37D04A), Hex(0x2A9C38), Hex(0x1B1B1B),
                    Hex(0x1B1B1B), Hex(0xB9824A), false,         true};
        case 8:  // hero
            return {fair,          Hex(0x1F56D6), Hex(0x1F56D6), Hex(0x1F56D6),
                    Hex(0xC4161C), Hex(0x161616), false,         false};
        case 9:  // hockey
            return {fair,          Hex(0xB01722), Hex(0xF2F2F2), Hex(0x1E2A4A),
                    Hex(0x111111), Hex(0x6E4A2A), false,         false};
        case 10:  // karate
            // Shoes in the skin colour stand for bare feet.
            return {tan, Hex(0xF7F7F2), Hex(0xF7F7F2), Hex(0xF7F7F2), tan, Hex(0x141414), false, false};
        case 11:  // repairer
            return {brown,         Hex(0x2C64B5), Hex(0xDADADA), Hex(0x2C64B5),
                    Hex(0x4E3520), Hex(0x2A1C12), true,          false};
        case 12:  // roller
            return {fair,          Hex(0xB64BE0), Hex(0xB64BE0), Hex(0x2D2D44),
                    Hex(0xFFFFFF), Hex(0xE5A93A), true,          true};
        case 13:  // skater
            return {dark,          Hex(0xF28A1E), Hex(0xF28A1E), Hex(0x3F4A5A),
                    Hex(0xEDEDED), Hex(0x111111), true,          false};
        case 14:  // skier
            return {fair,          Hex(0xE23B3B), Hex(0xE23B3B), Hex(0x2B2F3A),
                    Hex(0x3A3A3A), Hex(0xF5E0A0), false,         false};
        case 15:  // tennis
            return {fair,          Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0x2E9C5B),
                    Hex(0xFFFFFF), Hex(0xD9A441), true,          true};
        case 16:  // volley
        default:
            return {tan,           Hex(0xFFC81E), Hex(0xFFC81E), Hex(0x1D4FA8),
                    Hex(0xF4F4F4), Hex(0x1C120C), true,          true};
    }
}

// Adds the parts that set a character apart. Positions are local to the bone they hang on, so a
// hat follows the head and a tool swings with the hand. The body meshes stay underneath, so a prop
// that wraps one must be a little larger to show.
void Props(Builder& b, int index, const Palette& p) {
    using M = MeshKind;
    auto H = RigBone::Head;
    switch (index) {
        case 0:  // amazon: a leaf headband and a spear
            b.Part(H, M::Cylinder, {0.f, 0.2f, 0.f}, {0.3f, 0.025f, 0.3f}, Hex(0x9BD14B));
            // A ponytail: a capsule in the hair colour behind the head, tilted by 20 degrees.
            b.Part(H, M::Capsule, {0.f, 0.02f, -0.16f}, {0.1f, 0.2f, 0.1f}, p.hair, {20.f, 0.f, 0.f});
            // The cylinder's length runs along Y, and the 90 degree pitch lays it along Z so the
            // spear points forward. The tip's z of 0.86 is the shaft's centre 0.1 plus its y scale
            // 0.75 plus 0.01, so moving or resizing the shaft means moving the tip.
            b.Part(RigBone::HandR, M::Cylinder, {0.f, -0.03f, 0.1f}, {0.035f, 0.75f, 0.035f}, Hex(0x8B5A2B),
                   {90.f, 0.f, 0.f});
            b.Part(RigBone::HandR, M::Sphere, {0.f, -0.03f, 0.86f}, {0.07f, 0.07f, 0.18f}, Hex(0xC8C8C8));
            break;
        case 1:  // baseball: a cap and a bat
            b.Part(H, M::Sphere, {0.f, 0.22f, 0.f}, {0.29f, 0.18f, 0.29f}, Hex(0x1F3D8A));
            b.Part(H, M::Box, {0.f, 0.2f, 0.17f}, {0.22f, 0.02f, 0.14f}, Hex(0x1F3D8A));
            b.Part(RigBone::HandR, M::Cylinder, {0.f, -0.05f, 0.28f}, {0.06f, 0.3f, 0.06f}, Hex(0xC89B5A),
                   {70.f, 0.f, 0.f});
            break;
        case 2:  // bio-hazard suit: a visor and an air tank
            b.Part(H, M::Box, {0.f, 0.15f, 0.11f}, {0.22f, 0.12f, 0.08f}, Hex(0x1E2A33));
            b.Part(H, M::Cylinder, {0.f, 0.05f, 0.14f}, {0.09f, 0.04f, 0.09f}, Hex(0x2A2A2A),
                   {90.f, 0.f, 0.f});
            b.Part(RigBone::Torso, M::Cylinder, {0.f, 0.28f, -0.2f}, {0.16f, 0.2f, 0.16f}, Hex(0x9AA3A8));
            break;
        case 3:  // boxer: big gloves and a title belt
            // At 0.2 across, the glove swallows the 0.1 hand sphere that Body made.
            b.Part(RigBone::HandL, M::Sphere, {0.f, -0.03f, 0.f}, Vec3(0.2f), Hex(0xD61F1F));
            b.Part(RigBone::HandR, M::Sphere, {0.f, -0.03f, 0.f}, Vec3(0.2f), Hex(0xD61F1F));
            // Wider and deeper than the hips box (0.42 by 0.26 against 0.38 by 0.23), so the belt
            // stands out from it on all sides.
            b.Part(RigBone::Hips, M::Box, {0.f, 0.08f, 0.f}, {0.42f, 0.08f, 0.26f}, Hex(0xE8B923));
            break;
        case 4:  // clown: a red nose and a ruff of hair
            b.Part(H, M::Sphere, {0.f, 0.12f, 0.15f}, Vec3(0.08f), Hex(0xF01818));
            for (float side : {-1.f, 1.f})
                b.Part(H, M::Sphere, {0.15f * side, 0.18f, -0.02f}, Vec3(0.16f), p.hair);
            // A white collar disc just below the neck, separate from the two tufts of hair.
            b.Part(RigBone::Torso, M::Cylinder, {0.f, 0.5f, 0.f}, {0.36f, 0.03f, 0.3f}, Hex(0xFFFFFF));
            break;
        case 5:  // flaty boss: a red tie, dark glasses and a flat top hat
            b.Part(RigBone::Torso, M::Box, {0.f, 0.3f, 0.13f}, {0.06f, 0.34f, 0.02f}, Hex(0xC0141C));
            b.Part(H, M::Box, {0.f, 0.17f, 0.125f}, {0.22f, 0.05f, 0.03f}, Hex(0x0A0A0A));
            b.Part(H, M::Cylinder, {0.f, 0.33f, 0.f}, {0.26f, 0.08f, 0.26f}, Hex(0x15161A));
            // The brim: a thin disc wider than the crown (0.38 against 0.26) and set at its foot.
            b.Part(H, M::Cylinder, {0.f, 0.26f, 0.f}, {0.38f, 0.01f, 0.38f}, Hex(0x15161A));
            break;
        case 6:  // footballer: white socks and a captain's armband
            // The socks are 0.14 wide over a 0.13 shin, just enough to cover it.
            for (RigBone kn : {RigBone::KneeL, RigBone::KneeR})
                b.Part(kn, M::Cylinder, {0.f, -0.24f, 0.f}, {0.14f, 0.13f, 0.14f}, Hex(0xF5F5F5));
            b.Part(RigBone::ShoulderL, M::Cylinder, {0.f, -0.16f, 0.f}, {0.14f, 0.03f, 0.14f}, Hex(0xFFD400));
            break;
        case 7:  // goalkeeper: big gloves and a cap
            b.Part(RigBone::HandL, M::Box, {0.f, -0.04f, 0.f}, {0.16f, 0.18f, 0.12f}, Hex(0xF5F5F5));
            b.Part(RigBone::HandR, M::Box, {0.f, -0.04f, 0.f}, {0.16f, 0.18f, 0.12f}, Hex(0xF5F5F5));
            b.Part(H, M::Sphere, {0.f, 0.22f, 0.f}, {0.29f, 0.17f, 0.29f}, Hex(0x111111));
            b.Part(H, M::Box, {0.f, 0.2f, 0.17f}, {0.22f, 0.02f, 0.14f}, Hex(0x111111));
            break;
        case 8:  // hero: a cape, a mask and an emblem
            b.Part(RigBone::Torso, M::Box, {0.f, 0.12f, -0.19f}, {0.46f, 0.72f, 0.03f}, Hex(0xD0161E),
                   {-8.f, 0.f, 0.f});
            b.Part(H, M::Box, {0.f, 0.17f, 0.12f}, {0.27f, 0.06f, 0.04f}, Hex(0xD0161E));
            // Rolling the box by 45 degrees turns the emblem into a lozenge.
            b.Part(RigBone::Torso, M::Box, {0.f, 0.33f, 0.13f}, {0.16f, 0.12f, 0.02f}, Hex(0xFFD21E),
                   {0.f, 0.f, 45.f});
            break;
        case 9:  // hockey: a helmet with a cage and a stick
            b.Part(H, M::Sphere, {0.f, 0.19f, -0.01f}, {0.31f, 0.26f, 0.31f}, Hex(0xF2F2F2));
            b.Part(H, M::Box, {0.f, 0.1f, 0.15f}, {0.2f, 0.14f, 0.02f}, Hex(0x888888));
            b.Part(RigBone::HandR, M::Cylinder, {0.f, -0.35f, 0.12f}, {0.035f, 0.45f, 0.035f}, Hex(0x222222),
                   {-15.f, 0.f, 0.f});
            // The blade has to meet the low end of the tilted shaft. Going 0.45 down from the
            // shaft's centre at a pitch of -15 gives y = -0.35 - 0.435 = -0.785 and z = 0.12 +
            // 0.116 = 0.236, next to the blade's -0.8 and 0.24.
            b.Part(RigBone::HandR, M::Box, {0.f, -0.8f, 0.24f}, {0.06f, 0.06f, 0.3f}, Hex(0x222222));
            break;
        case 10:  // karate: a black belt and a red headband
            b.Part(RigBone::Hips, M::Box, {0.f, 0.08f, 0.f}, {0.41f, 0.06f, 0.25f}, Hex(0x101010));
            b.Part(RigBone::Hips, M::Box, {0.07f, -0.02f, 0.13f}, {0.05f, 0.16f, 0.02f}, Hex(0x101010));
            b.Part(H, M::Cylinder, {0.f, 0.22f, 0.f}, {0.29f, 0.03f, 0.29f}, Hex(0xD8151C));
            break;
        case 11:  // repairer: a hard hat and a wrench
            b.Part(H, M::Sphere, {0.f, 0.22f, 0.f}, {0.32f, 0.22f, 0.32f}, Hex(0xFFC20E));
            b.Part(H, M::Cylinder, {0.f, 0.2f, 0.f}, {0.37f, 0.01f, 0.37f}, Hex(0xFFC20E));
            b.Part(RigBone::HandR, M::Box, {0.f, -0.15f, 0.02f}, {0.04f, 0.3f, 0.03f}, Hex(0x9EA4AA));
            b.Part(RigBone::HandR, M::Box, {0.f, -0.31f, 0.02f}, {0.11f, 0.06f, 0.03f}, Hex(0x9EA4AA));
            break;
        case 12:  // roller: a helmet and skates with wheels
            b.Part(H, M::Sphere, {0.f, 0.21f, 0.f}, {0.31f, 0.24f, 0.31f}, Hex(0x28C7C7));
            // Two wheels a foot, at 0.11 behind and 0.11 ahead of the shoe's centre at z 0.05.
            for (RigBone ft : {RigBone::FootL, RigBone::FootR})
                for (float z : {-0.06f, 0.16f})
                    b.Part(ft, M::Sphere, {0.f, -0.1f, z}, Vec3(0.08f), Hex(0xFF3C8E));
            break;
        case 13:  // skater: a cap worn backwards and a board under the arm
            b.Part(H, M::Sphere, {0.f, 0.22f, 0.f}, {0.29f, 0.17f, 0.29f}, Hex(0x2DB84A));
            // The same peak as on the baseball cap, with z negated to put it at the back.
            b.Part(H, M::Box, {0.f, 0.2f, -0.17f}, {0.22f, 0.02f, 0.14f}, Hex(0x2DB84A));
            b.Part(RigBone::HandL, M::Box, {-0.04f, 0.f, 0.f}, {0.02f, 0.2f, 0.75f}, Hex(0x7A3FC0));
            break;
        case 14:  // skier: a beanie with a bobble and goggles
            b.Part(H, M::Sphere, {0.f, 0.22f, 0.f}, {0.3f, 0.24f, 0.3f}, Hex(0x1E6FD9));
            b.Part(H, M::Sphere, {0.f, 0.37f, 0.f}, Vec3(0.09f), Hex(0xFFFFFF));
            b.Part(H, M::Box, {0.f, 0.17f, 0.12f}, {0.24f, 0.07f, 0.05f}, Hex(0xFF9F1A));
            break;
        case 15:  // tennis: a sweatband and a racket
            b.Part(H, M::Cylinder, {0.f, 0.21f, 0.f}, {0.29f, 0.03f, 0.29f}, Hex(0x2E9C5B));
            b.Part(RigBone::HandR, M::Cylinder, {0.f, -0.12f, 0.f}, {0.035f, 0.12f, 0.035f}, Hex(0x222222));
            // A flat disc whose face points along Y; the 90 degree roll stands it on edge so the
            // face points sideways.
            b.Part(RigBone::HandR, M::Cylinder, {0.f, -0.4f, 0.f}, {0.26f, 0.01f, 0.2f}, Hex(0xE8E23A),
                   {0.f, 0.f, 90.f});
            break;
        case 16:  // volley: knee pads and a ball in hand
        default:
            for (RigBone kn : {RigBone::KneeL, RigBone::KneeR})
                b.Part(kn, M::Sphere, {0.f, 0.f, 0.04f}, Vec3(0.15f), Hex(0x222222));
            b.Part(RigBone::HandL, M::Sphere, {0.f, -0.1f, 0.08f}, Vec3(0.22f), Hex(0xF5F5F5));
            // The stripe shares the ball's centre and is a touch wider (0.225 against 0.22),
            // otherwise the ball would hide it.
            b.Part(RigBone::HandL, M::Sphere, {0.f, -0.1f, 0.08f}, {0.225f, 0.06f, 0.225f}, Hex(0x1D4FA8));
            break;
    }
}

}  // namespace

// Assembles the character and returns its root. The Animator and the rig go on the same object
// because CharacterRig::Start looks for the Animator there.
GameObject& BuildCharacter(Engine& engine, int index, Transform* parent) {
    // Must come before the name lookup, which indexes the array directly. Both -1 and 17 end up as
    // 0, so the name, palette and props still agree.
    if (index < 0 || index >= kCharacterCount) {
        Log::Warning("character {} is not in the roster (0-{}); building {}", index, kCharacterCount - 1,
                     kCharacterNames[0]);
        index = 0;
    }
    GameObject& root = engine.CreateObject(std::string(kCharacterNames[static_cast<size_t>(index)]), parent);
    auto& animator = root.AddComponent<Animator>();
    // The controller is one shared constant object; the parameter values that tell characters
    // apart are set through each Animator.
    animator.SetController(RunnerAnimatorController());
    auto& rig = root.AddComponent<CharacterRig>();
    Builder b(engine, root, rig);
    Palette p = PaletteOf(index);
    b.Body(p);
    Props(b, index, p);
    // The hero gets red trails, the rest of the roster pale blue ones.
    b.Trails(index == 8 ? Hex(0xFF5050) : Hex(0x9FE8FF));
    return root;
}

}  // namespace engine
