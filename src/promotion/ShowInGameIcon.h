#pragma once
// One promoted game's icon on a UI image and/or a sprite renderer of its own object; a tap opens
// the game's link. It picks a new icon every time it becomes active and hides its object while
// the icon set is not ready (or there is no promotion manager).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/Image.h"
#include "engine/present/Renderer.h"
#include "engine/present/Sprite.h"

namespace promotion {

class ShowInGameIcon : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> spr;
    engine::Handle<engine::Image> thisimage;
    engine::Sprite loadedsprite;
    std::string loadedlink;
    // Set while it hides itself for want of icons (the menu panel wakes it when a set arrives).
    bool hiddenForNoIcons = false;

    void OnButtonClick();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace promotion
