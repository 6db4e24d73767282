#pragma once
// Scrolls the base texture of its object's own material by `moveDirection` every frame (a fixed
// step per frame, not scaled by time). Unseen frames (no window) scroll nothing.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Renderer;
}

namespace gameplay {

class MovingTexture : public engine::Component {
public:
    engine::Vec2 moveDirection{0.f};  // scene value: texture units per frame
    engine::Handle<engine::Renderer> rendererer;

    void Start() override;
    void Update() override;
};

}  // namespace gameplay
