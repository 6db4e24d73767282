#pragma once
// The level caption of a level scene: "LEVEL : n", or the open-world heading, until the in-level UI
// hides it after the race starts. Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace menus {

class LevelText : public engine::Component {
public:
    engine::Handle<engine::Text> levelInfo;  // scene value
    std::string openWorldHeading;            // scene value

    void Start() override;
    void DisableText();
};

}  // namespace menus
