#pragma once
// The finish of a rooftop course: shows the player's progress in percent, ranks every runner by
// its distance to the flag each frame, and ends the race when the player reaches it. Opponents
// that reach it first leave the course and keep the front places.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace gameplay {
class PlayerScript;
}

namespace play {

class DistanceMeter;

class EndFlag : public engine::Component {
public:
    engine::Handle<engine::Text> progressValueText;
    float distanceBetweenPlayer = 0.f;
    float distanceBeweenPlayerAtStart = 0.f;
    engine::Handle<gameplay::PlayerScript> player;
    std::vector<engine::Handle<DistanceMeter>> distanceFromtheEnd;
    engine::Handle<engine::GameObject> playerParent;  // scene value: parent of every runner
    int startPos = 0;                                 // opponents that have crossed the finish

    float DistanceFinder(const engine::GameObject& runner) const;
    // "37%": 100 − distance ÷ start distance × 100, no decimals, not clamped.
    static int ProgressPercent(float distance, float startDistance);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int shownPercent_ = -1000000;
};

}  // namespace play
