#pragma once
// The immediate-mode GUI used from OnGUI: controls are drawn by calling them every frame, and a
// button reports its press in the frame of the pointer's up. Rectangles are screen pixels with the
// origin top-left (unlike the UI canvases and pointer input, which are bottom-left).
//
// A button returns true when a pointer went down inside its rectangle (in this or an earlier
// frame) and comes up inside it in this frame; each such press is taken by the first button that
// claims it. Every control also records a draw command (with the GUI colour, which may be fully
// transparent) that a backend draws after OnGUI; the list starts empty each frame. The GUI state
// is made by the first control call (or GuiState::Of); presses begun before that are not seen.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Color.h"
#include "engine/present/Rect.h"
#include "engine/present/Text.h"

namespace engine {

struct GUIStyle {
    int fontSize = 14;
    Color textColor = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

struct GuiDrawCommand {
    enum class Kind { Button, Label, Box };
    Kind kind = Kind::Label;
    Rect rect;  // top-left origin
    std::string text;
    Color color;  // the GUI colour when the control was called
    GUIStyle style;
};

class GuiState : public EngineSystem {
public:
    static GuiState& Of(Engine& engine);

    // The colour controls are drawn with; white again at the start of every frame.
    Color color = Color::White();
    std::span<const GuiDrawCommand> commands() const { return {commands_.data(), used_}; }

    // Takes a press that went down and came up inside `rect` (top-left origin) this frame.
    bool TakePress(const Rect& rect);
    void Record(GuiDrawCommand::Kind kind, const Rect& rect, std::string_view text, const GUIStyle& style);

    void PlatformEvents() override;
    // Under a screen cover the touches are the cover's: no button sees a press, and one begun
    // before the cover came up is dropped. Only the components that draw over a cover draw.
    void CoveredFrame() override;

private:
    explicit GuiState(Engine& engine) : engine_(&engine) {}
    struct Press {
        int pointerId;
        Vec2 position;
    };
    struct Release {
        Vec2 pressPosition, position;
        bool taken;
    };
    Engine* engine_;
    // The frame's commands are the first used_; the slots past them are kept with their texts'
    // room, so that a frame of the same controls as the last allocates nothing.
    std::vector<GuiDrawCommand> commands_;
    size_t used_ = 0;
    std::vector<Press> presses_;
    std::vector<Release> releases_;
};

// The controls, on the current engine's GUI state. Call them from OnGUI.
namespace GUI {
bool Button(const Rect& rect, std::string_view label, const GUIStyle& style = {});
void Label(const Rect& rect, std::string_view text, const GUIStyle& style = {});
void Box(const Rect& rect, std::string_view text = {}, const GUIStyle& style = {});
Color color();
void SetColor(const Color& color);
}  // namespace GUI

}  // namespace engine
