/*
 * Turns stored progress into the state of the button grid, and a press back into a stored level.
 * Buttons count from 0 and level scenes from FirstLevel, so that constant converts between them.
 */
#include "menus/LevelSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Button.h"
#include "play/ProgressKeys.h"

namespace menus {

void LevelSelection::Start() {
    const engine::PreferenceStore& prefs = engine().prefs();
    int s = play::ReadLevelLockStatus(prefs);
    for (size_t i = 0; i < levelsBtn.size(); ++i) {
        // With s = 3, buttons 0 to 3 can be pressed and those from 4 on are locked.
        bool locked = static_cast<int>(i) > s;
        if (engine::Button* button = levelsBtn[i].get()) button->interactable = !locked;
        if (i < lockedImages.size() && lockedImages[i]) lockedImages[i]->SetActive(locked);
    }
    if (lockedImages.size() < levelsBtn.size())
        engine::Log::Warning("LevelSelection: {} lock images for {} buttons", lockedImages.size(),
                             levelsBtn.size());
    // Build index 5 gives 5 - 2 = 3, the fourth mark; a level outside the grid matches no mark.
    int current = play::ReadLevelProgression(prefs) - play::scenes::FirstLevel;
    for (size_t i = 0; i < currentMarks.size(); ++i)
        if (currentMarks[i]) currentMarks[i]->SetActive(static_cast<int>(i) == current);
}

void LevelSelection::SelectBtn(int i) {
    LevelIndex = i + play::scenes::FirstLevel;
    engine().prefs().SetInt(play::keys::LevelProgression, LevelIndex);
}

}  // namespace menus
