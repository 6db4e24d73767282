/*
 * Looks up a drawn button by its label and flips its centre to bottom-up coordinates.
 */
#include "app/OverlayButtons.h"

#include "engine/present/Gui.h"

namespace app {

std::optional<engine::Vec2> OverlayButtonCentre(engine::Engine& e, std::string_view label) {
    // The draw list counts from the top-left corner.
    const float h = static_cast<float>(e.application().screenHeight);
    // With repeated labels the first drawn wins; at height 600, a button with y 100 and height 40
    // gives 480.
    for (const engine::GuiDrawCommand& c : engine::GuiState::Of(e).commands())
        if (c.kind == engine::GuiDrawCommand::Kind::Button && c.text == label)
            return engine::Vec2{c.rect.x + c.rect.width * 0.5f, h - (c.rect.y + c.rect.height * 0.5f)};
    return std::nullopt;
}

}  // namespace app
