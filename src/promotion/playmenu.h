#pragma once
// A minimal start menu: a play button that loads the first level scene and a PP button that
// opens the privacy document on the web.
#include <string>

#include "engine/core/Component.h"

namespace promotion {

class playmenu : public engine::Component {
public:
    // Scene value: the privacy document's address.
    std::string privacyUrl = "https://example.com/privacy-policy.txt";

    void play();
    void PP();
};

}  // namespace promotion
