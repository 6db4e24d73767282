#include "gameplay/TutorialLevels.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/present/Animator.h"
#include "engine/present/Text.h"

namespace gameplay {

void TutorialLevels::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (textAnimator) textAnimator->SetTrigger("SlideIn");
    if (text && tutorialNo >= 0 && tutorialNo < static_cast<int>(kHints.size()))
        text->text = std::string(kHints[static_cast<size_t>(tutorialNo)]);
}

void TutorialLevels::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (textAnimator) textAnimator->SetTrigger("SlideOut");
}

}  // namespace gameplay
