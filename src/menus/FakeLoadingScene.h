#pragma once
// The splash-to-menu progress bar: fills at 20 % per second of game time, asks for an app-open ad
// at 85 % and loads the next scene (by name) at 99 %. Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace menus {

class FakeLoadingScene : public engine::Component {
public:
    static constexpr float kFillRate = 0.2f;  // per second
    static constexpr float kAppOpenPoint = 0.85f;
    static constexpr float kLoadPoint = 0.99f;

    engine::Handle<engine::Image> filBar;  // scene values
    std::string sceneName;
    engine::Handle<engine::Text> LoadingText;

    void OnEnable() override;
    void Update() override;

private:
    bool oneTime_ = false;
    bool medium_ = false;
};

}  // namespace menus
