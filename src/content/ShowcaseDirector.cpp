/*
 * Steps a row of animators through the pose table on a timer and animates the scene's extras from
 * the engine clock. Update moves the timer on, has the new poses applied when a slot ends, and
 * then replays actions that have run out; LateUpdate places the name labels from the characters'
 * positions. The step counter and slot time are shared by the timer and the skip button. The scene
 * builder fills the handles, and each is tested before use because its target may be gone.
 */
#include "content/ShowcaseDirector.h"

#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/Animator.h"
#include "engine/present/Canvas.h"
#include "engine/present/Gui.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Renderer.h"
#include "engine/render/Camera.h"

namespace content {
namespace {

// The action state each pose loops (empty: a locomotion pose set by parameters alone).
constexpr std::string_view kActions[ShowcaseDirector::kPoseCount] = {
    "", "", "Jump", "Slide", "JumpOverObstacles", "Vault", "Vault", "", "", "", "Selected"};

}  // namespace

void ShowcaseDirector::Start() {
    ApplyPoses();
}

// Each flag is written for every pose, not just the one that needs it, so nothing is left over
// from the previous pose. At step 3, character 9 gets pose (9 + 3) % 11 = 1.
void ShowcaseDirector::ApplyPoses() {
    for (size_t i = 0; i < characters.size(); ++i) {
        engine::Animator* a = characters[i].get();
        if (!a) continue;
        int pose = PoseOf(static_cast<int>(i), step_);
        a->SetBool("CanRun", pose != 0);
        a->SetBool("Grounded", pose != 2);
        a->SetFloat("RunVal", 1.f);
        a->SetInteger("AnimationID", static_cast<int>(i) % 6);
        // Poses 5 and 6 play the same "Vault" state; this value is what tells them apart.
        a->SetFloat("RunJum", pose == 5 ? 0.1f : 0.8f);
        a->SetBool("FrontWall", pose == 7);
        a->SetBool("LeftWall", pose == 8);
        a->SetBool("isOnZipline", pose == 9);
        if (kActions[pose].empty()) {
            // Playing it explicitly takes the character out of the action state of its previous
            // pose, as when pose 6 gives way to 7.
            a->Play("Locomotion", 0);
        } else {
            // Start part-way in, so a row caught at any moment shows each action under way.
            a->Play(kActions[pose], 0, 0.3f + 0.1f * static_cast<float>(i % 3));
        }
    }
}

// Repeats an action by polling: it is played again once layer 0 is no longer in its state.
// Locomotion poses have an empty entry and are passed over.
void ShowcaseDirector::KeepActionsGoing() {
    for (size_t i = 0; i < characters.size(); ++i) {
        engine::Animator* a = characters[i].get();
        std::string_view action = kActions[PoseOf(static_cast<int>(i), step_)];
        if (a && !action.empty() && !a->IsInState(0, action)) a->Play(action, 0);
    }
}

void ShowcaseDirector::Update() {
    float dt = engine().deltaTime();
    slotTime_ += dt;
    if (slotTime_ >= poseSeconds) {
        // Subtracting keeps the overshoot: a slot that ends at 2.51 s starts the next at 0.01, so
        // the rhythm doesn't drift with the frame rate.
        slotTime_ -= poseSeconds;
        ++step_;
        ApplyPoses();
    }
    KeepActionsGoing();

    float t = static_cast<float>(engine().time());
    if (engine::Image* bar = barFill.get()) bar->SetFillAmount(slotTime_ / poseSeconds);
    if (engine::Image* radial = radialFill.get()) radial->SetFillAmount(std::fmod(t * 0.3f, 1.f));
    // Sine and cosine at the same rate trace an ellipse around z = 7, one lap in about 5.7 s,
    // while the height bobs between 3.0 and 3.8.
    if (engine::GameObject* d = drone.get())
        d->transform().SetPosition(
            {5.5f * std::sin(t * 1.1f), 3.4f + 0.4f * std::sin(t * 2.3f), 7.f + 2.5f * std::cos(t * 1.1f)});
    if (engine::Renderer* r = pad.get()) r->material().SetMainTextureOffset({0.f, -std::fmod(t * 1.5f, 1.f)});
}

void ShowcaseDirector::LateUpdate() {
    // Name labels under the characters' feet, in canvas units.
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    for (size_t i = 0; i < labels.size() && i < characters.size(); ++i) {
        engine::RectTransform* label = labels[i].get();
        engine::Animator* a = characters[i].get();
        if (!label || !a) continue;
        engine::Vec3 screen =
            camera->WorldToScreenPoint(a->transform().position() + engine::Vec3(0.f, -0.05f, 0.f));
        engine::Canvas* canvas = label->canvas();
        // At a scale of 2, screen x 800 becomes 400 canvas units. The result can be used directly
        // because the tags are anchored at the canvas corner {0, 0}.
        float scale = canvas ? canvas->scaleFactor() : 1.f;
        // Every other tag a row lower, so long names never overlap.
        label->anchoredPosition =
            engine::Vec2(screen.x, screen.y) / scale - engine::Vec2(0.f, i % 2 ? 34.f : 0.f);
    }
}

void ShowcaseDirector::OnGUI() {
    engine::GUIStyle style;
    style.fontSize = 22;
    engine::Rect rect{20.f, 20.f, 170.f, 46.f};
    if (engine::GUI::Button(rect, "Next poses", style)) {
        ++step_;
        // Unlike the timer, a skip drops the elapsed time, so the new poses get a full slot.
        slotTime_ = 0.f;
        ApplyPoses();
    }
}

}  // namespace content
