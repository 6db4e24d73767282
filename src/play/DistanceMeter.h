#pragma once
// One per runner: its last measured distance to the finish and its race position, shown as
// "1st", "2nd", "3rd", then the number and "th". An opponent's meter gives it a random name.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace play {

class DistanceMeter : public engine::Component {
public:
    engine::Handle<engine::Text> playerName;  // scene value
    engine::Handle<engine::Text> playerPos;   // the player's is the in-level UI's position text
    std::vector<std::string> playerNames;     // scene value: names an opponent may get
    float distance = 0.f;
    int positionInRace = 1;

    // "1st", "2nd", "3rd", "4th", ... "11th", "21th", "22th"; empty for 0 or less.
    static std::string Ordinal(int position);

    void Start() override;
    void Update() override;

private:
    int shown_ = 0;  // the position the text shows, so it is formatted only when it changes
};

}  // namespace play
