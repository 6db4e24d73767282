/*
 * Poses a character's bones in code, with no animation clips. Each frame LateUpdate asks Choose to
 * turn the Animator's state and parameters into one RigPose, moves the cycle phase on, has
 * Evaluate compute the joint angles, blends them with the pose shown before and lets Apply write
 * them to the bones. The pose functions are pure: they take a phase or an action time and return
 * angles in degrees. RunnerAnimatorController supplies the state and parameter names that Choose
 * looks for, so the two must change together.
 */
#include "engine/render/CharacterRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/Animator.h"
#include "engine/present/AnimatorController.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// One full cycle in radians; multiplying by it turns cycles per second into phase.
constexpr float kTau = 6.28318530718f;

// The names are hashed at compile time and must match, letter for letter, those added in
// RunnerAnimatorController. Choose treats a parameter it can't find as false or zero, so a
// misspelling shows up as a missing pose and not as an error.
constexpr int kGrounded = Animator::StringToHash("Grounded");
constexpr int kLeftWall = Animator::StringToHash("LeftWall");
constexpr int kRightWall = Animator::StringToHash("RightWall");
constexpr int kFrontWall = Animator::StringToHash("FrontWall");
constexpr int kRunJum = Animator::StringToHash("RunJum");
constexpr int kCanRun = Animator::StringToHash("CanRun");
constexpr int kRunVal = Animator::StringToHash("RunVal");
constexpr int kZipline = Animator::StringToHash("isOnZipline");
constexpr int kAnimationId = Animator::StringToHash("AnimationID");

size_t B(RigBone b) {
    return static_cast<size_t>(b);
}

// Rises over the first fifth of an action and settles over its last third.
float Envelope(float t) {
    // It is 0 at both ends, so an action grows out of the neutral pose and returns to it: t = 0.1
    // gives 0.5, t = 0.5 gives 1 and t = 0.9 gives 0.3.
    return std::clamp(std::min(t * 5.f, (1.f - t) * 3.f), 0.f, 1.f);
}

// Pitch is left alone, since bending forward looks the same in a mirror. Hips, torso and head have
// no partner to swap with and just get their yaw and roll negated.
void Mirror(RigPoseValues& v) {
    // Swap left and right and mirror yaw and roll.
    auto swap = [&](RigBone a, RigBone b) { std::swap(v.angles[B(a)], v.angles[B(b)]); };
    swap(RigBone::ShoulderL, RigBone::ShoulderR);
    swap(RigBone::ElbowL, RigBone::ElbowR);
    swap(RigBone::HandL, RigBone::HandR);
    swap(RigBone::ThighL, RigBone::ThighR);
    swap(RigBone::KneeL, RigBone::KneeR);
    swap(RigBone::FootL, RigBone::FootR);
    // Runs over all bones after the swap: a left arm raised with roll -20 lands in the right slot
    // and becomes +20, which is outward on that side.
    for (Vec3& a : v.angles) a.y = -a.y, a.z = -a.z;
    v.bodyRoll = -v.bodyRoll;
    v.hipsOffset.x = -v.hipsOffset.x;
}

// Blends angle by angle, with t = 0 giving a and t = 1 giving b. It doesn't look for the shorter
// way round, so going from 170 to -170 would pass through 0; the poses keep to ranges where that
// doesn't matter much.
RigPoseValues Mix(const RigPoseValues& a, const RigPoseValues& b, float t) {
    RigPoseValues out;
    for (size_t i = 0; i < kRigBoneCount; ++i) out.angles[i] = a.angles[i] + (b.angles[i] - a.angles[i]) * t;
    out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * t;
    out.bodyRoll = a.bodyRoll + (b.bodyRoll - a.bodyRoll) * t;
    out.bodyPitch = a.bodyPitch + (b.bodyPitch - a.bodyPitch) * t;
    return out;
}

// Limb helpers: a limb hangs along -Y, so swinging it forward (+Z) is a negative pitch; a knee
// bends back (positive), an elbow forward (negative); raising an arm sideways rolls it outward.
void Arm(RigPoseValues& v, bool left, float forward, float out, float elbow) {
    v.angles[B(left ? RigBone::ShoulderL : RigBone::ShoulderR)] = {-forward, 0.f, left ? -out : out};
    v.angles[B(left ? RigBone::ElbowL : RigBone::ElbowR)] = {-elbow, 0.f, 0.f};
}
void Leg(RigPoseValues& v, bool left, float forward, float knee, float out = 0.f) {
    v.angles[B(left ? RigBone::ThighL : RigBone::ThighR)] = {-forward, 0.f, left ? -out : out};
    v.angles[B(left ? RigBone::KneeL : RigBone::KneeR)] = {knee, 0.f, 0.f};
    // The foot turns back by 0.3 of the knee bend, so a knee at 90 pitches the foot by -27.
    v.angles[B(left ? RigBone::FootL : RigBone::FootR)] = {-knee * 0.3f, 0.f, 0.f};
}

// Sets up a breathing stance first; each variant then overwrites just the joints it needs, and the
// others go on breathing.
RigPoseValues Idle(int variant, float time) {
    RigPoseValues v;
    float breathe = std::sin(time * 1.8f);
    v.angles[B(RigBone::Torso)] = {2.f + breathe * 1.5f, 0.f, 0.f};
    Arm(v, true, 4.f, 7.f + breathe, 12.f);
    Arm(v, false, 4.f, 7.f + breathe, 12.f);
    Leg(v, true, 2.f, 4.f, 3.f);
    Leg(v, false, 2.f, 4.f, 3.f);
    // The double modulo folds negative numbers into 0 to 5 as well: -1 becomes 5 and 7 becomes 1.
    switch (((variant % 6) + 6) % 6) {
        case 1:  // hands on the hips
            Arm(v, true, -10.f, 38.f, 105.f);
            Arm(v, false, -10.f, 38.f, 105.f);
            // The yaw has to follow the Arm calls, because Arm overwrites the shoulder's three
            // angles and sets yaw to 0.
            v.angles[B(RigBone::ShoulderL)].y = 40.f;
            v.angles[B(RigBone::ShoulderR)].y = -40.f;
            break;
        case 2: {  // a boxer's guard, bouncing
            float bounce = std::abs(std::sin(time * 4.f));
            Arm(v, true, 55.f, 12.f, 120.f);
            Arm(v, false, 40.f, 12.f, 125.f);
            Leg(v, true, 14.f, 18.f + bounce * 8.f, 6.f);
            Leg(v, false, -8.f, 18.f + bounce * 8.f, 6.f);
            // The hips move between -0.04 and -0.01 while the knees bend between 18 and 26
            // degrees.
            v.hipsOffset.y = -0.04f + bounce * 0.03f;
            v.angles[B(RigBone::Torso)].x = 8.f;
            break;
        }
        case 3:  // a wave
            Arm(v, false, 10.f, 150.f, 30.f + 25.f * std::sin(time * 7.f));
            v.angles[B(RigBone::Head)] = {-5.f, 0.f, -6.f};
            break;
        case 4:  // stretching side to side
            Arm(v, true, 0.f, 165.f, 10.f);
            Arm(v, false, 0.f, 165.f, 10.f);
            v.angles[B(RigBone::Torso)].z = 14.f * std::sin(time * 1.3f);
            break;
        case 5:  // looking around
            v.angles[B(RigBone::Head)] = {4.f, 35.f * std::sin(time * 0.9f), 0.f};
            v.angles[B(RigBone::Torso)].y = 8.f * std::sin(time * 0.9f);
            break;
        default:
            break;
    }
    return v;
}

// p is the stride phase in radians, 2 pi for a left and a right step. The amount scales the swing
// from 0.35 to 1, so a run at blend 0 still moves the limbs.
RigPoseValues Run(float p, float amount) {
    RigPoseValues v;
    float a = 0.35f + 0.65f * math::Clamp01(amount);
    float s = std::sin(p);
    // Adds bend during half of the cycle and holds 18 degrees for the rest; the 1.05 radians make
    // the bend lead the thigh swing. At full amount it peaks at 18 + 70 = 88.
    auto knee = [&](float phase) { return 18.f + 70.f * a * std::max(0.f, std::sin(phase + 1.05f)); };
    Leg(v, true, 40.f * a * s, knee(p));
    Leg(v, false, -40.f * a * s, knee(p + 3.14159f));
    // Arms swing against the legs. At p = pi/2 and full amount the left thigh is 40 degrees
    // forward and the left arm 38 back, with the right side the other way round.
    Arm(v, true, -38.f * a * s, 10.f, 75.f + 15.f * a);
    Arm(v, false, 38.f * a * s, 10.f, 75.f + 15.f * a);
    v.angles[B(RigBone::Torso)] = {8.f + 10.f * a, 7.f * a * s, 0.f};
    v.angles[B(RigBone::Head)] = {-6.f * a, -5.f * a * s, 0.f};
    // The absolute cosine bobs twice per stride, once a step: highest as the legs pass each other
    // and lowest when they are furthest apart.
    v.hipsOffset.y = -0.02f + 0.05f * a * std::abs(std::cos(p));
    return v;
}

// Timed actions follow t, from 0 to 1, through the envelope. Climb, Hang and Air last as long as
// their condition holds, so they loop on phase instead and ignore t.
RigPoseValues Action(RigPose pose, float phase, float t) {
    RigPoseValues v;
    float e = Envelope(t);
    switch (pose) {
        case RigPose::Jump:
            Leg(v, true, 60.f * e, 90.f * e);
            Leg(v, false, 15.f * e, 55.f * e);
            Arm(v, true, 140.f * e, 15.f, 25.f);
            Arm(v, false, 120.f * e, 15.f, 25.f);
            v.angles[B(RigBone::Torso)] = {6.f, 0.f, 0.f};
            v.angles[B(RigBone::Head)] = {-12.f * e, 0.f, 0.f};
            break;
        case RigPose::JumpOver:
            Leg(v, true, 85.f * e, 6.f);
            Leg(v, false, -35.f * e, 100.f * e, 28.f * e);
            Arm(v, false, 70.f * e, 8.f, 20.f);
            Arm(v, true, -40.f * e, 20.f, 40.f);
            v.angles[B(RigBone::Torso)] = {34.f * e, 0.f, 0.f};
            break;
        case RigPose::Slide:
            // Lowers the hips from their rest height of 0.95 to 0.37 at full strength.
            v.hipsOffset.y = -0.58f * e;
            v.angles[B(RigBone::Torso)] = {-50.f * e, 0.f, 0.f};
            v.angles[B(RigBone::Head)] = {25.f * e, 0.f, 0.f};
            Leg(v, true, 82.f * e, 8.f * e);
            Leg(v, false, 70.f * e, 45.f * e);
            Arm(v, true, -35.f * e, 40.f * e, 10.f);
            Arm(v, false, 45.f * e, 30.f * e, 30.f);
            break;
        case RigPose::VaultSide:
            // Written for one side; Evaluate mirrors the finished pose when the other side is
            // wanted.
            v.bodyRoll = -35.f * e;
            v.hipsOffset.y = 0.12f * e;
            Leg(v, true, 70.f * e, 75.f * e, 25.f * e);
            Leg(v, false, 55.f * e, 95.f * e, 25.f * e);
            Arm(v, true, 25.f * e, 20.f * e, 5.f);
            Arm(v, false, 20.f, 85.f * e, 15.f);
            break;
        case RigPose::VaultKong: {
            // Hands on the obstacle first, then the legs come through.
            float through = std::clamp((t - 0.35f) / 0.4f, 0.f, 1.f);
            v.bodyPitch = 45.f * e * (1.f - 0.6f * through);
            Arm(v, true, 100.f * e, 8.f, 8.f);
            Arm(v, false, 100.f * e, 8.f, 8.f);
            // As through goes from 0 at t = 0.35 to 1 at t = 0.75, the thigh swings from -20 to 70
            // and the knee opens from 105 to 45, which carries the legs past the hands.
            float thigh = -20.f + 90.f * through, knee = 105.f - 60.f * through;
            Leg(v, true, thigh * e, knee * e);
            Leg(v, false, thigh * e, knee * e);
            break;
        }
        case RigPose::Climb: {
            float s = std::sin(phase);
            // The arm that reaches higher also straightens: at s = 1 the left arm is at 178 with
            // its elbow at 5, the right at 142 with its elbow at 65.
            Arm(v, true, 160.f + 18.f * s, 12.f, 35.f - 30.f * s);
            Arm(v, false, 160.f - 18.f * s, 12.f, 35.f + 30.f * s);
            Leg(v, true, 50.f + 30.f * s, 80.f + 20.f * s);
            Leg(v, false, 50.f - 30.f * s, 80.f - 20.f * s);
            v.angles[B(RigBone::Torso)] = {-4.f, 0.f, 0.f};
            v.angles[B(RigBone::Head)] = {-20.f, 0.f, 0.f};
            break;
        }
        case RigPose::Hang: {
            float sway = std::sin(phase * 0.5f);
            Arm(v, true, 172.f, 8.f, 6.f);
            Arm(v, false, 172.f, 8.f, 6.f);
            Leg(v, true, 32.f + 6.f * sway, 38.f);
            Leg(v, false, 22.f - 6.f * sway, 48.f);
            v.bodyPitch = 6.f * sway;
            v.angles[B(RigBone::Head)] = {-10.f, 0.f, 0.f};
            break;
        }
        case RigPose::Selected: {
            // A celebration: two hops with fists in the air.
            float hop = std::abs(std::sin(t * kTau * 1.5f));
            // The hop peaks at t = 1/6, 1/2 and 5/6, and the envelope makes the middle one the
            // highest.
            v.hipsOffset.y = 0.16f * hop * e;
            Arm(v, true, 25.f, 150.f * e, 40.f + 50.f * hop);
            Arm(v, false, 25.f, 150.f * e, 40.f + 50.f * (1.f - hop));
            Leg(v, true, 15.f * hop, 35.f * hop);
            Leg(v, false, 10.f * hop, 40.f * hop);
            v.angles[B(RigBone::Head)] = {-15.f * e, 0.f, 0.f};
            break;
        }
        case RigPose::Air:
        default: {
            float s = std::sin(phase * 0.7f);
            Arm(v, true, 20.f, 50.f + 6.f * s, 25.f);
            Arm(v, false, 20.f, 50.f - 6.f * s, 25.f);
            Leg(v, true, 28.f, 35.f);
            Leg(v, false, -8.f, 55.f);
            v.angles[B(RigBone::Torso)] = {6.f, 0.f, 0.f};
            break;
        }
    }
    return v;
}

}  // namespace

// Uses no member state, so equal arguments give equal poses. The flip comes last because it needs
// the complete pose.
RigPoseValues CharacterRig::Evaluate(RigPose pose, float phase, float t, float runBlend, int idleVariant,
                                     bool flip) {
    RigPoseValues v;
    switch (pose) {
        case RigPose::Idle:
            v = Idle(idleVariant, phase);
            break;
        case RigPose::Run:
            v = Run(phase, runBlend);
            break;
        default:
            v = Action(pose, phase, t);
            break;
    }
    if (flip) Mirror(v);
    return v;
}

// Seeds both stored poses with an idle stance, so the first blend has something valid to start
// from. The Animator may be absent; LateUpdate checks for that.
void CharacterRig::Start() {
    animator_ = Handle<Animator>(gameObject().GetComponent<Animator>());
    from_ = last_ = Evaluate(RigPose::Idle, 0.f, 0.f, 0.f, 0, false);
}

// The order of the tests is the priority: zipline and front wall beat a running action, an action
// beats the side walls, and the ground flags come last. The outputs are reset first so that an
// early return leaves no stale values.
RigPose CharacterRig::Choose(const Animator& a, float& actionT, int& idleVariant, bool& flip,
                             float& lean) const {
    auto flag = [&](int hash) { return a.HasParameter(hash) && a.GetBool(hash); };
    flip = false;
    lean = 0.f;
    actionT = 0.f;
    idleVariant = a.HasParameter(kAnimationId) ? a.GetInteger(kAnimationId) : 0;
    if (flag(kZipline)) return RigPose::Hang;
    if (flag(kFrontWall)) return RigPose::Climb;
    AnimatorStateInfo state = a.layerCount() > 0 ? a.GetCurrentAnimatorStateInfo(0) : AnimatorStateInfo{};
    actionT = math::Clamp01(state.normalizedTime);
    if (state.IsName("Jump")) return RigPose::Jump;
    if (state.IsName("JumpOverObstacles")) return RigPose::JumpOver;
    if (state.IsName("Slide")) return RigPose::Slide;
    if (state.IsName("Vault")) {
        // Two vaults, picked by the runner's random "RunJum"; the side vault alternates sides.
        float choice = a.HasParameter(kRunJum) ? a.GetFloat(kRunJum) : 0.f;
        // A choice below 0.25 is the side vault as written, from 0.25 up to 0.5 its mirror image,
        // and from 0.5 the kong vault; 0.3 therefore gives a flipped side vault.
        flip = choice >= 0.25f && choice < 0.5f;
        return choice < 0.5f ? RigPose::VaultSide : RigPose::VaultKong;
    }
    if (state.IsName("Selected")) return RigPose::Selected;
    bool left = flag(kLeftWall), right = flag(kRightWall);
    // On a wall the body leans away from it, feet toward it.
    if (left || right) {
        // If both wall flags are set, the left one wins.
        lean = left ? -24.f : 24.f;
        return RigPose::Run;
    }
    if (!flag(kCanRun)) return RigPose::Idle;
    return flag(kGrounded) ? RigPose::Run : RigPose::Air;
}

// Advances and shows the pose for this frame. The order matters: the old pose is saved as the
// blend's start before the new target is computed.
void CharacterRig::LateUpdate() {
    // The bones are only ever looked at: with nothing drawing them (a headless run) the rig keeps
    // its rest pose and costs nothing.
    if (!engine().GetSystem<RenderSystem>()) return;
    Animator* a = animator_.get();
    // The Animator's speed scales both the cycle and the blending, so speed 0 freezes the
    // character; a negative speed counts as 0.
    float dt = engine().deltaTime() * (a ? std::max(0.f, a->speed) : 1.f);
    float actionT = 0.f, runVal = 1.f;
    int idle = 0;
    bool flip = false;
    float lean = 0.f;
    RigPose next = a && a->hasController() ? Choose(*a, actionT, idle, flip, lean) : RigPose::Idle;
    if (a && a->HasParameter(kRunVal)) runVal = a->GetFloat(kRunVal);

    // Cycle rate: a run speeds up with its blend value; a climb and the idles keep their own.
    float rate = next == RigPose::Run     ? 1.25f + 0.9f * math::Clamp01(runVal)
                 : next == RigPose::Climb ? 1.3f
                                          : 1.f;
    // Idle and Hang read the phase as seconds, the others as radians at rate cycles per second, so
    // a full run makes 1.25 + 0.9 = 2.15 strides a second. Wrapping keeps the float precise, and
    // 1000 cycles is chosen well: factors such as 0.5, 0.7 or 1.8 used on the phase still give
    // whole cycles, so no pose jumps at the wrap.
    phase_ = std::fmod(phase_ + dt * rate * (next == RigPose::Idle || next == RigPose::Hang ? 1.f : kTau),
                       1000.f * kTau);
    if (next != pose_) {
        // Starts from what was last shown, even if that was itself half way through a blend, so a
        // quick change of pose doesn't snap.
        from_ = last_;
        blend_ = 0.f;
        pose_ = next;
    }
    // The lean closes a share of its remaining gap each frame, apart from the pose blend, because
    // a wall run and a plain run are the same RigPose and would start no blend. The cap at 1 stops
    // a long frame from overshooting.
    lean_ += (lean - lean_) * std::min(1.f, dt / kBlendSeconds);
    blend_ = std::min(1.f, blend_ + (kBlendSeconds > 0.f ? dt / kBlendSeconds : 1.f));
    RigPoseValues target = Evaluate(next, phase_, actionT, runVal, idle, flip);
    // Added after Evaluate so that a mirrored pose doesn't reverse the lean.
    target.bodyRoll += lean_;
    // Smoothstep, which eases in and out: a blend of 0.25 gives a weight of about 0.16, and 0.5
    // gives 0.5.
    float w = blend_ * blend_ * (3.f - 2.f * blend_);
    last_ = blend_ >= 1.f ? target : Mix(from_, target, w);
    Apply(last_);
}

// Writes the angles to the bones and skips those whose object is gone.
void CharacterRig::Apply(const RigPoseValues& v) {
    for (size_t i = 0; i < kRigBoneCount; ++i) {
        GameObject* object = bones[i].get();
        if (!object) continue;
        Transform* bone = &object->transform();
        Quat q = math::Euler(v.angles[i]);
        if (i == B(RigBone::Hips)) {
            // The other bones hang from the hips, so tilting them here tilts the whole body.
            q = math::Euler(v.bodyPitch, 0.f, v.bodyRoll) * q;
            // Computed from the rest position each time, so offsets don't add up over frames.
            bone->SetLocalPosition(restPositions[i] + v.hipsOffset);
        }
        bone->SetLocalRotation(q);
    }
}

// Built on the first call and shared from then on as a constant, so characters can't alter it for
// one another.
std::shared_ptr<const AnimatorController> RunnerAnimatorController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        AnimatorController c("Runner");
        for (const char* b :
             {"Grounded", "LeftWall", "RightWall", "FrontWall", "CanRun", "isOnZipline", "NotMainMenu"})
            c.AddBool(b);
        c.AddFloat("RunJum").AddFloat("RunVal").AddInt("AnimationID");
        // Each action is a state with a fixed length that exits to Locomotion, plus a transition
        // under the same name.
        auto action = [&](const char* name, float seconds) {
            AnimatorState s;
            s.name = name;
            s.length = seconds;
            s.exitState = "Locomotion";
            c.AddState(std::move(s));
            c.AddTransition(name, name);
        };
        AnimatorState locomotion;
        // Choose has no test for this name; in this state the pose comes from the wall, run and
        // ground flags.
        locomotion.name = "Locomotion";
        c.AddState(std::move(locomotion));
        // These names must match the IsName tests in Choose. The lengths set the pace of the
        // poses: in a 0.9 second slide the envelope rises for 0.18 seconds and settles over the
        // last 0.3.
        action("Jump", 0.65f);
        action("JumpOverObstacles", 0.7f);
        action("Slide", 0.9f);
        action("Vault", 0.75f);
        action("Selected", 1.6f);
        return std::make_shared<const AnimatorController>(std::move(c));
    }();
    return controller;
}

}  // namespace engine
