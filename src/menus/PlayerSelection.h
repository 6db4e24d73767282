#pragma once
// One entry of the character shop's list (scene values). The entry's `playerName` is both its
// display name and the integer preference key that marks it owned (1).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/present/Sprite.h"

namespace engine {
class Text;
}

namespace menus {

struct PlayerSelection {
    std::string playerName;
    engine::Handle<engine::GameObject> player;       // the model on the shop stage
    engine::Sprite playerSprite;                     // portrait shown when the entry is selected
    engine::Handle<engine::GameObject> selectedImg;  // highlight in the list
    engine::Handle<engine::GameObject> tickImg;      // owned mark
    int price = 0;
    engine::Handle<engine::Text> priceText;      // the price, or "Purchased" once owned
    bool isLock = true;                          // derived from the stored keys
    engine::Handle<engine::GameObject> lockImg;  // padlock shown while locked (may be empty)
};

}  // namespace menus
