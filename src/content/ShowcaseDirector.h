#pragma once
// Drives the showcase: every poseSeconds each character moves on to its next pose (idle by
// "AnimationID", run, jump, slide, hurdle, both vaults, climb, wall lean, zipline hang,
// celebration), the action poses repeat while they last; the name labels follow the characters
// on screen; the pose timer images fill; the drone circles with its trail; the booster pad's
// texture scrolls; and an immediate-mode button skips to the next poses.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Renderer;
}  // namespace engine

namespace content {

class ShowcaseDirector : public engine::Component {
public:
    static constexpr int kPoseCount = 11;
    float poseSeconds = 2.5f;

    std::vector<engine::Handle<engine::Animator>> characters;
    std::vector<engine::Handle<engine::RectTransform>> labels;
    engine::Handle<engine::Image> barFill, radialFill;
    engine::Handle<engine::GameObject> drone;
    engine::Handle<engine::Renderer> pad;

    int step() const { return step_; }
    // The pose character i shows at a step.
    static int PoseOf(int character, int step) { return (character + step) % kPoseCount; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;

private:
    void ApplyPoses();
    void KeepActionsGoing();
    int step_ = 0;
    float slotTime_ = 0.f;
};

}  // namespace content
