/*
 * Turns the player's entry and exit into animator triggers for the hint panel, and on entry copies
 * in the hint that tutorialNo selects. Other colliders are ignored.
 */
#include "gameplay/TutorialLevels.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/present/Animator.h"
#include "engine/present/Text.h"

namespace gameplay {

void TutorialLevels::Start() {
    // Room for the longest hint, so that showing one in the race allocates nothing.
    size_t longest = 0;
    // The longest hint is "Upgrade your character", 22 characters.
    for (std::string_view hint : kHints) longest = std::max(longest, hint.size());
    if (text) text->text.reserve(longest);
}

void TutorialLevels::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (textAnimator) textAnimator->SetTrigger("SlideIn");
    // With nine hints, 0 to 8 are valid; the test for negative numbers must stay ahead of the cast
    // to size_t.
    if (text && tutorialNo >= 0 && tutorialNo < static_cast<int>(kHints.size()))
        text->text.assign(kHints[static_cast<size_t>(tutorialNo)]);
}

void TutorialLevels::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (textAnimator) textAnimator->SetTrigger("SlideOut");
}

}  // namespace gameplay
