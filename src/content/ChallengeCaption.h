#pragma once
// The invitation's caption: each time the invitation shows it names the challenge level that PLAY
// would start, its checkpoints and its time ("Challenge 2 of 5: 5 checkpoints in 01:20").
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace content {

class ChallengeCaption : public engine::Component {
public:
    engine::Handle<engine::Text> text;

    void OnEnable() override;
};

}  // namespace content
