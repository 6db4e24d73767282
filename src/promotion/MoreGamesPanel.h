#pragma once
// The menu's "more games" panel: the icon set's games as buttons (a tap opens the game's link and
// reports the click) and a button that brings up the big promotion panel. It fills its slots
// again when a new icon set completes (a feed replacing the bundled catalogue), and then lets
// every in-game icon of the scene pick again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/Image.h"

namespace promotion {

class MoreGamesPanel : public engine::Component {
public:
    struct Slot {
        engine::Handle<engine::GameObject> object;
        engine::Handle<engine::Image> image;
        std::string link;
    };
    std::vector<Slot> slots;

    void Start() override;
    void Update() override;
    // Taps of slot i (its button's listener).
    void OpenSlot(size_t i);

private:
    void Fill();
    int shownVersion_ = -1;
};

}  // namespace promotion
