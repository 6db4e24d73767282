#pragma once
// Keyboard (and TV-remote) control of a scene's screens and pop-ups: the arrows move a focus mark
// through the buttons of the screen on top, Enter (or Space) presses the focused button, Escape
// (the Android back key) backs out of that screen. A screen that opens again starts on its first
// focus; one that was only covered keeps its focus. Pointer input keeps working alongside.
// Several may live in a scene (a pop-up's own over the scene's): the one of the highest layer with
// an open screen takes the keys. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace menus {

class MenuKeyboard : public engine::Component {
public:
    struct Page {
        std::string name;
        std::function<bool()> isOpen;  // the screen is showing
        std::vector<engine::Handle<engine::Button>> buttons;
        int columns = 1;             // up/down move by this many buttons
        std::function<void()> back;  // Escape; none: Escape does nothing here
        int focus = 0;
        int firstFocus = 0;  // where the focus starts each time the screen opens
        bool wasOpen = false;
    };

    // Earlier pages are on top: the first open page takes the keys.
    std::vector<Page> pages;
    int layer = 0;
    // The mark drawn on the focused button: a child object of every button with this name.
    std::string focusMarkName = "Focus";

    void Update() override;

    const Page* TopPage() const;
    engine::Button* Focused() const;

private:
    void ShowMarks(const Page* top);
    static bool Usable(const engine::Button* b);
    // Another keyboard of a higher layer shows a screen now.
    bool Covered() const;
    static void Move(Page& page, int step);
    const Page* marked_ = nullptr;
    int markedFocus_ = -1;
};

}  // namespace menus
