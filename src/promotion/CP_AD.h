#pragma once
// A button handler for a promoted game: opens the link the scene gave the button and reports the
// click to analytics through the ads manager, when there is one.
#include <string>

#include "engine/core/Component.h"

namespace promotion {

class CP_AD : public engine::Component {
public:
    void CP_Open(const std::string& Link);
};

}  // namespace promotion
