#pragma once
// The menu's home screen: chooses the play mode, shows the gold balance every frame, shows the
// half-width banner, and offers an interstitial and a quit button. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace menus {

class MainMenuManager : public engine::Component {
public:
    engine::Handle<engine::Text> coinText;  // scene value

    // 1 stores the open world ("ModeIs" = 2); any other value the rooftop race (1).
    void SelectMode(int i);
    void ShowIntestitial();
    void ExitGame();

    void Start() override;
    void Update() override;

private:
    int shownGold_ = -1;  // the text is rewritten only when the balance changes
};

}  // namespace menus
