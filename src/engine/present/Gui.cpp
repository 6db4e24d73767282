/*
 * Turns the frame's pointer events into finished presses and lets immediate-mode controls claim
 * them while they queue what to draw. PlatformEvents has to run before the frame's controls, since
 * it empties the command list and the releases they work on. A control then records its command,
 * and a button also asks for a release that fits its rectangle.
 */
#include "engine/present/Gui.h"

#include <algorithm>

namespace engine {

// The reference is taken before the pointer is moved into the engine, which owns the state from
// then on.
GuiState& GuiState::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<GuiState>()) return *s;
    auto state = std::unique_ptr<GuiState>(new GuiState(engine));
    GuiState& ref = *state;
    engine.AddSystem(std::move(state));
    return ref;
}

void GuiState::PlatformEvents() {
    used_ = 0;
    releases_.clear();
    color = Color::White();
    const float height = static_cast<float>(engine_->application().screenHeight);
    for (const PointerEvent& e : engine_->input().pointerEvents()) {
        // On a screen 1080 high, a pointer at y = 1000 becomes y = 80.
        Vec2 p{e.position.x, height - e.position.y};  // to top-left origin
        auto it = std::find_if(presses_.begin(), presses_.end(),
                               [&](const Press& x) { return x.pointerId == e.pointerId; });
        if (e.phase == PointerPhase::Down) {
            // A second down for a pointer still held moves its press, keeping one entry per
            // pointer.
            if (it != presses_.end())
                it->position = p;
            else
                presses_.push_back({e.pointerId, p});
        } else if (e.phase == PointerPhase::Up && it != presses_.end()) {
            releases_.push_back({it->position, p, false});
            presses_.erase(it);
        } else if (e.phase == PointerPhase::Cancel && it != presses_.end()) {
            presses_.erase(it);
        }
    }
}

void GuiState::CoveredFrame() {
    used_ = 0;
    releases_.clear();
    presses_.clear();
    color = Color::White();
}

void GuiState::Record(GuiDrawCommand::Kind kind, const Rect& rect, std::string_view text,
                      const GUIStyle& style) {
    // A slot is added only when all are in use; otherwise an old one is overwritten, so every
    // field must be set here.
    if (used_ == commands_.size()) commands_.emplace_back();
    GuiDrawCommand& c = commands_[used_++];
    c.kind = kind;
    c.rect = rect;
    c.text.assign(text);
    c.color = color;
    c.style = style;
}

bool GuiState::TakePress(const Rect& rect) {
    for (Release& r : releases_) {
        // Marking the release taken stops an overlapping button, called later, from firing too.
        if (r.taken || !rect.Contains(r.pressPosition) || !rect.Contains(r.position)) continue;
        r.taken = true;
        return true;
    }
    return false;
}

namespace GUI {

bool Button(const Rect& rect, std::string_view label, const GUIStyle& style) {
    GuiState& gui = GuiState::Of(Engine::Current());
    gui.Record(GuiDrawCommand::Kind::Button, rect, label, style);
    return gui.TakePress(rect);
}

void Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    GuiState& gui = GuiState::Of(Engine::Current());
    gui.Record(GuiDrawCommand::Kind::Label, rect, text, style);
}

void Box(const Rect& rect, std::string_view text, const GUIStyle& style) {
    GuiState& gui = GuiState::Of(Engine::Current());
    gui.Record(GuiDrawCommand::Kind::Box, rect, text, style);
}

Color color() {
    return GuiState::Of(Engine::Current()).color;
}
void SetColor(const Color& c) {
    GuiState::Of(Engine::Current()).color = c;
}

}  // namespace GUI
}  // namespace engine
