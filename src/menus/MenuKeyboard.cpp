/*
 * Each frame Update picks the first open page, makes sure its focus rests on a button that can be
 * pressed, applies the keys to it and then brings the focus marks in line. The focus lives in each
 * page, so a page covered by another keeps its place. The order matters: a newly opened page gets
 * its first focus before that focus is checked, and both happen before any key is read.
 */
#include "menus/MenuKeyboard.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/present/Button.h"

namespace menus {

bool MenuKeyboard::Usable(const engine::Button* b) {
    return b && b->IsInteractable();
}

const MenuKeyboard::Page* MenuKeyboard::TopPage() const {
    for (const Page& page : pages)
        if (page.isOpen && page.isOpen()) return &page;
    return nullptr;
}

engine::Button* MenuKeyboard::Focused() const {
    const Page* page = TopPage();
    // The focus is -1 when a search found no button to press, and then nothing is focused.
    if (!page || page->focus < 0 || page->focus >= static_cast<int>(page->buttons.size())) return nullptr;
    return page->buttons[static_cast<size_t>(page->focus)].get();
}

void MenuKeyboard::Move(Page& page, int step) {
    int n = static_cast<int>(page.buttons.size());
    if (n == 0) return;
    // Skips buttons that cannot be pressed (locked levels, hidden buttons); stays put when none can.
    for (int k = 1, at = page.focus; k <= n; ++k) {
        // With 7 buttons in 3 columns, Down from 5 gives 8, past the end; row 1 is above the last
        // row 2, so it lands on 6. From 6 it leaves the range and the focus stays. If 6 cannot be
        // pressed, each round lands there again, and the limit of n rounds ends the search.
        at += step;
        // Down from a grid's last full row goes on to the row under it (the buttons after a grid).
        if (at >= n && step > 1 && page.focus / step < (n - 1) / step) at = (page.focus / step + 1) * step;
        if (at < 0 || at >= n) return;
        if (Usable(page.buttons[static_cast<size_t>(at)].get())) {
            page.focus = at;
            return;
        }
    }
}

bool MenuKeyboard::Covered() const {
    // Only a strictly higher layer covers this one, so the search never matches this keyboard
    // itself.
    return engine().FindObjectOfType<MenuKeyboard>(
               [this](const MenuKeyboard& k) { return k.layer > layer && k.TopPage(); }) != nullptr;
}

void MenuKeyboard::Update() {
    engine::Input& input = engine().input();
    // The first open page is the top one (TopPage): found in the same pass, each page asked once.
    Page* top = nullptr;
    for (Page& page : pages) {
        bool open = page.isOpen && page.isOpen();
        // Only the change from closed to open resets the focus.
        if (open && !page.wasOpen) page.focus = page.firstFocus;
        page.wasOpen = open;
        if (open && !top) top = &page;
    }
    using engine::Key;
    bool anyKey = input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::Up) ||
                  input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::Submit) ||
                  input.GetKeyDown(Key::Jump) || input.GetKeyDown(Key::Back);
    if (top && anyKey && Covered()) top = nullptr;  // looked up only when a key went down
    if (top) {
        if (!top->buttons.empty() && !Usable(Focused())) {
            // From -1 a step of 1 tries button 0 first, so the search runs from the start of the
            // page.
            top->focus = -1;
            Move(*top, 1);
        }
        if (input.GetKeyDown(engine::Key::Left)) Move(*top, -1);
        if (input.GetKeyDown(engine::Key::Right)) Move(*top, 1);
        if (input.GetKeyDown(engine::Key::Up)) Move(*top, -top->columns);
        if (input.GetKeyDown(engine::Key::Down)) Move(*top, top->columns);
        if (input.GetKeyDown(engine::Key::Submit) || input.GetKeyDown(engine::Key::Jump))
            if (engine::Button* b = Focused(); Usable(b)) b->Press();
        if (input.GetKeyDown(engine::Key::Back) && top->back) top->back();
    }
    // The top page is looked up again because a press or back may just have opened or closed one.
    ShowMarks(TopPage());
}

void MenuKeyboard::ShowMarks(const Page* top) {
    int focus = top ? top->focus : -1;
    // The child objects are walked only when the page or the focus has changed.
    if (top == marked_ && focus == markedFocus_) return;
    marked_ = top;
    markedFocus_ = focus;
    for (const Page& page : pages)
        for (size_t k = 0; k < page.buttons.size(); ++k) {
            engine::Button* b = page.buttons[k].get();
            if (!b) continue;
            for (engine::Transform* child : b->transform().children())
                if (child->gameObject().name == focusMarkName)
                    child->gameObject().SetActive(&page == top && static_cast<int>(k) == focus);
        }
}

}  // namespace menus
