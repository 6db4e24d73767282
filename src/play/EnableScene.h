#pragma once
// Switches a set of objects on when the scene loads.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class EnableScene : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> objects;

    void Awake() override {
        for (auto& o : objects)
            if (o) o->SetActive(true);
    }
};

}  // namespace play
