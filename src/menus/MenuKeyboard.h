#pragma once
// Keyboard (and TV-remote) control of the menu's screens: the arrows move a focus mark through the
// buttons of the screen on top, Enter presses the focused button, Escape (the Android back key)
// backs out of that screen. Pointer input keeps working alongside. Main thread.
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
    };

    // Earlier pages are on top: the first open page takes the keys.
    std::vector<Page> pages;
    // The mark drawn on the focused button: a child object of every button with this name.
    std::string focusMarkName = "Focus";

    void Update() override;

    const Page* TopPage() const;
    engine::Button* Focused() const;

private:
    void ShowMarks(const Page* top);
    static bool Usable(const engine::Button* b);
    static void Move(Page& page, int step);
    const Page* marked_ = nullptr;
    int markedFocus_ = -1;
};

}  // namespace menus
