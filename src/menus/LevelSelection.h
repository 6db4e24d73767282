#pragma once
// The grid of rooftop level buttons: the buttons beyond the last unlocked level ("LevelLockStatus")
// are locked, and a press records the chosen level for the loading screen and the level scene.
// The grid is evaluated once, when it starts. Main thread.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace menus {

class LevelSelection : public engine::Component {
public:
    // --- Scene values ---
    std::vector<engine::Handle<engine::Button>> levelsBtn;         // button i is level i + 1
    std::vector<engine::Handle<engine::GameObject>> lockedImages;  // one per button, same order
    // Optional: one mark per button, shown on the level "LevelProgression" holds.
    std::vector<engine::Handle<engine::GameObject>> currentMarks;

    int LevelIndex = 0;  // build index of the chosen level scene (button index + 2); 0 until a press

    void Start() override;
    void SelectBtn(int i);
};

}  // namespace menus
