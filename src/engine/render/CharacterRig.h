#pragma once
// The pose of a procedural character: poses the bone transforms under its object from the
// object's Animator in LateUpdate. The pose state advances headless too, but the bones are moved
// only while a renderer draws them (nothing in the simulation reads a bone).
//
// The Animator's controller (RunnerAnimatorController) has the runner's parameters and one state
// per action; the rig reads the current state and the parameters:
//   "isOnZipline" hang, "FrontWall" climb, action states (Jump, JumpOverObstacles, Slide, Vault
//   with two variants chosen by "RunJum", Selected), "LeftWall"/"RightWall" lean, and otherwise
//   a run cycle while "CanRun" (its rate follows "RunVal" and the animator's speed), an air pose
//   when not "Grounded", or the idle numbered by "AnimationID".
// A change of pose blends over kBlendSeconds.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Animator;
class AnimatorController;
class TrailRenderer;
class GameObject;

enum class RigBone : uint8_t {
    Hips,
    Torso,
    Head,
    ShoulderL,
    ElbowL,
    HandL,
    ShoulderR,
    ElbowR,
    HandR,
    ThighL,
    KneeL,
    FootL,
    ThighR,
    KneeR,
    FootR,
    Count
};
inline constexpr size_t kRigBoneCount = static_cast<size_t>(RigBone::Count);

enum class RigPose : uint8_t {
    Idle,
    Run,
    Air,
    Jump,
    JumpOver,
    Slide,
    VaultSide,
    VaultKong,
    Climb,
    Hang,
    Selected
};

// Joint angles in degrees (x pitch, y yaw, z roll) per bone, a hips offset and a whole-body roll.
struct RigPoseValues {
    std::array<Vec3, kRigBoneCount> angles{};
    Vec3 hipsOffset{0.f};
    float bodyRoll = 0.f;
    float bodyPitch = 0.f;
};

class CharacterRig : public Component {
public:
    static constexpr float kBlendSeconds = 0.1f;

    // Bones, set by the builder (children of this object).
    std::array<Handle<GameObject>, kRigBoneCount> bones{};  // bone objects, children of this one
    std::array<Vec3, kRigBoneCount> restPositions{};
    Handle<TrailRenderer> leftHandTrail, rightHandTrail;
    bool castBlobShadow = true;
    float shadowRadius = 0.42f;

    RigPose pose() const { return pose_; }
    float runPhase() const { return phase_; }
    // The pose values of a pose at a cycle phase (radians) and action progress t in [0, 1].
    static RigPoseValues Evaluate(RigPose pose, float phase, float t, float runBlend, int idleVariant,
                                  bool flip);

    void Start() override;
    void LateUpdate() override;

private:
    RigPose Choose(const Animator& animator, float& actionT, int& idleVariant, bool& flip, float& lean) const;
    void Apply(const RigPoseValues& values);

    Handle<Animator> animator_;
    RigPose pose_ = RigPose::Idle;
    float phase_ = 0.f;
    float blend_ = 1.f;  // 1: the current pose alone
    RigPoseValues from_{}, last_{};
    float lean_ = 0.f;
};

// The controller every character model carries: the runner parameters ("Grounded", "LeftWall",
// "RightWall", "FrontWall", "Jump", "Slide", "JumpOverObstacles", "Vault", "RunJum", "CanRun",
// "RunVal", "isOnZipline"), the menu ones ("NotMainMenu", "AnimationID", "Selected") and the
// action states they lead to.
std::shared_ptr<const AnimatorController> RunnerAnimatorController();

}  // namespace engine
