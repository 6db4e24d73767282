#pragma once
// A minimal start menu: a play button that loads the first level scene and a PP button that
// opens the privacy document on the web.
#include <string>

#include "engine/core/Component.h"

namespace promotion {

class playmenu : public engine::Component {
public:
    // Scene value: the privacy document's address (the game's scenes give it the studio's one).
    std::string privacyUrl;

    void play();
    void PP();
};

}  // namespace promotion
