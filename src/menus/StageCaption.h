#pragma once
// Keeps a caption under the turning stage of the menu: each frame its rectangle's x follows the
// stage's point on the screen, measured from a rectangle that stays put while the caption's window
// slides (so the caption slides in and out with its window). The stage stands at one place in the
// world, but where that is on the canvas changes with the screen's shape and a notch. Main thread.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class RectTransform;
}

namespace menus {

class StageCaption : public engine::Component {
public:
    // --- Scene values ---
    engine::Handle<engine::GameObject> stage;  // the point the caption stands under
    engine::Handle<engine::RectTransform>
        frame;  // the still rectangle (the caption's window rests on its middle)

    void LateUpdate() override;
};

}  // namespace menus
