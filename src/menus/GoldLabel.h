#pragma once
// Shows the stored gold balance on a text, kept up to date every frame (the shop and the character
// window; the home screen's own is MainMenuManager's). Main thread.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace menus {

class GoldLabel : public engine::Component {
public:
    engine::Handle<engine::Text> text;  // scene value

    void Update() override;

private:
    int shown_ = -1;  // the text is rewritten only when the balance changes
};

}  // namespace menus
