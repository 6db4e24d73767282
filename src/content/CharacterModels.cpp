/*
 * Makes one prefab per character index. Each prefab builds a scaled root with the character under
 * it and puts a ChangeAnimator on the root, which gets the voice choice and, when the character
 * has a rig, the hand trails.
 */
#include "content/CharacterModels.h"

#include "content/RunnerRig.h"
#include "engine/render/CharacterBuilder.h"
#include "engine/render/CharacterRig.h"
#include "menus/ChangeAnimator.h"

namespace content {

namespace {
constexpr float kModelScale = 0.4f;
// Characters with the female jump voice: amazon, tennis, volley.
constexpr bool IsFemale(int index) {
    return index == 0 || index == 15 || index == 16;
}
}  // namespace

std::vector<engine::Prefab> CharacterModels() {
    std::vector<engine::Prefab> models;
    // The index is captured by value because a prefab can run after this loop has ended.
    for (int index = 0; index < engine::kCharacterCount; ++index)
        models.emplace_back([index](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& root = e.CreateObject("Model", parent);
            root.transform().SetLocalPosition({0.f, -kRunnerHeight / 2.f, 0.f});
            root.transform().SetLocalScale(engine::Vec3(kModelScale));
            engine::GameObject& character = engine::BuildCharacter(e, index, &root.transform());
            // Cancels the root's scale, 0.4 * 2.5 = 1, so the character keeps its own size under
            // the scaled root.
            character.transform().SetLocalScale(engine::Vec3(1.f / kModelScale));
            auto& voice = root.AddComponent<menus::ChangeAnimator>();
            voice.FemalJumpAudio = IsFemale(index);
            if (auto* rig = character.GetComponent<engine::CharacterRig>()) {
                voice.trails[0] = rig->leftHandTrail;
                voice.trails[1] = rig->rightHandTrail;
            }
            return root;
        });
    return models;
}

}  // namespace content
