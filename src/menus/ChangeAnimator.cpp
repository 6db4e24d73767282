/*
 * Sets up a model's animator according to the active scene and switches its trails and lock
 * visuals. Start turns the trails off and EnableTrails turns them on later. The lock methods all
 * go through ShowLock, which keeps the icon and the banner opposite.
 */
#include "menus/ChangeAnimator.h"

#include "engine/core/Engine.h"
#include "engine/present/Animator.h"
#include "engine/present/Image.h"
#include "play/ProgressKeys.h"

namespace menus {

void ChangeAnimator::Start() {
    for (auto& trail : trails)
        if (trail) trail->gameObject().SetActive(false);
    engine::Animator* animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    currentAnimator = engine::Handle<engine::Animator>(animator);
    if (!animator) return;
    // The menu is build index 1 here (0 is the splash).
    if (engine().activeScene().buildIndex == play::scenes::MainMenu) {
        // The controller is swapped first, so that the idle number is set on the controller that
        // plays.
        if (mainMenuAnimator) animator->SetController(mainMenuAnimator);
        animator->SetInteger("AnimationID", animationID);
    } else {
        animator->SetBool("NotMainMenu", true);
    }
}

engine::Routine ChangeAnimator::EnableTrails() {
    engine::Handle<ChangeAnimator> self(this);
    co_await engine::WaitForSeconds{kTrailDelay};
    // The model can be destroyed during the wait, so no member is touched before this check.
    if (!self) co_return;
    for (auto& trail : trails)
        if (trail) trail->gameObject().SetActive(true);
}

void ChangeAnimator::ShowLock(bool locked) {
    if (locker) locker->gameObject().SetActive(locked);
    if (unlockedBanner) unlockedBanner->SetActive(!locked);
}

void ChangeAnimator::LockThisCharacter() {
    ShowLock(true);
}

void ChangeAnimator::UnlockThisCharacter() {
    ShowLock(false);
}

void ChangeAnimator::AlreadyUnlocked() {
    ShowLock(false);
}

}  // namespace menus
