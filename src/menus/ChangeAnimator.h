#pragma once
// The component on every character model, in the menus and in the levels: it gives the model its
// menu look (the menu's controller playing the idle numbered `animationID`) or keeps its in-level
// controller, switches the hand trails on a moment after the model is placed, shows the roster
// entry's lock icon or unlocked banner, and carries the character's price and voice.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/present/TrailRenderer.h"

namespace engine {
class Animator;
class AnimatorController;
class Image;
}  // namespace engine

namespace menus {

class ChangeAnimator : public engine::Component {
public:
    static constexpr float kTrailDelay = 0.1f;  // seconds after the model is placed

    // --- Scene values ---
    // The controller used in the menu scene; none keeps the model's own (which has the same
    // parameters).
    std::shared_ptr<const engine::AnimatorController> mainMenuAnimator;
    int animationID = 0;                   // the idle played in the menu ("AnimationID")
    engine::Handle<engine::Image> locker;  // the roster entry's lock icon
    engine::Handle<engine::GameObject> unlockedBanner;
    int costToUnlock = 0;                                         // price in the main-menu roster
    bool FemalJumpAudio = false;                                  // jumps and vaults use the female jump clip
    std::array<engine::Handle<engine::TrailRenderer>, 2> trails;  // the left and right hand trails

    // The model's own controller, taken when it starts.
    engine::Handle<engine::Animator> currentAnimator;

    void Start() override;

    // Switches the hand trails on a moment after the model is placed, so that they do not draw a
    // streak from where the model was made to where it stands.
    engine::Routine EnableTrails();

    void LockThisCharacter();
    void UnlockThisCharacter();  // after a purchase in the roster
    void AlreadyUnlocked();      // from the roster's start-up pass
    int GetCostToUnlock() const { return costToUnlock; }

private:
    void ShowLock(bool locked);
};

}  // namespace menus
