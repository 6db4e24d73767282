#pragma once
// A hint volume of the tutorial course: the player's runner entering slides the hint panel in with
// the text of its number; leaving slides it out.
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace gameplay {

class TutorialLevels : public engine::Component {
public:
    static constexpr std::array<std::string_view, 9> kHints = {
        "Auto Jump",  "Auto Roll", "Auto Jump Over",     "Position Saver",        "Auto Wall Run",
        "Auto Climb", "Wall Jump", "GO! Get More Coins", "Upgrade your character"};

    int tutorialNo = 0;  // scene value; a number without a hint keeps the panel's text
    engine::Handle<engine::Animator> textAnimator;
    engine::Handle<engine::Text> text;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace gameplay
