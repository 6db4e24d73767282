#pragma once
// The character shop: a list of characters, each with a model, a portrait, a price and an owned
// mark. A locked character is bought with gold or earned with a rewarded video; an owned one can be
// confirmed as the player's character ("ChoosenCharacter" = its index). A character unlocked in the
// character window's roster is owned here too (CharacterOwnership). Main thread.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "menus/PlayerSelection.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace menus {

class CharacterSelection : public engine::Component {
public:
    static constexpr std::string_view kPurchased = "Purchased";

    // --- Scene values ---
    std::vector<PlayerSelection> playerSelection;  // in the ModelIDs order of the character models
    engine::Handle<engine::Image> SelectedPlayerImage;
    engine::Handle<engine::Text> SelectedPlayerName;
    engine::Handle<engine::GameObject> buyBtn, rewardBtn, selectedBtn;
    engine::Handle<engine::GameObject> insufficientPanel;
    engine::Handle<engine::GameObject> confettiParticles;
    engine::Handle<engine::GameObject> rewardNotAvailable;
    // The entry owned from the first start: the starting character's (its key is set at every start).
    int startingEntry = 0;
    // The price of the entry on show, or "Purchased"; the price on the buy button. May be absent.
    engine::Handle<engine::Text> selectedPlayerPrice, buyPriceText;

    void Start() override;
    // The screen opened again: characters unlocked elsewhere meanwhile show as owned.
    void OnEnable() override;

    void SelectPlayer(int i);
    void ShowRewardVideo();
    void RewardThePlayer();
    void BuyCharacter();
    void PlayerSelected();
    void CheckBuyStatus(int i);
    void UpdatePriceTextAndLockStatus();

    int shownEntry() const { return a; }
    // The shop's key of character `model` (its entry's name); empty when it has none.
    std::string_view ShopKey(int model) const;

private:
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(playerSelection.size()); }
    void MarkOwned(PlayerSelection& entry);
    void ShowEntryInfo(const PlayerSelection& entry);
    int a = 0;  // the entry on show
    bool started_ = false;
};

}  // namespace menus
