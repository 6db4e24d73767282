#pragma once
// A character zone on the course: it shows one figure, a character other than the stored one, and
// running into it freezes the level and opens the UI's character pop-up with that offer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class SelectInGamePlayer final : public engine::Component {
public:
    int Playerindex = 0;                                      // scene value, then the offer
    std::vector<engine::Handle<engine::GameObject>> players;  // one figure per model index

    // Picks and shows the offer: never the stored character; past the last figure it wraps to 1.
    void ResetPlayerSelection();

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Handle<engine::GameObject> self_;
};

// Whether a zone may open its pop-up now: only during the race and while it is not paused (a
// second pause would save animation speed 0 and never give it back).
bool ZoneMayOpen();

}  // namespace play
