/*
 * Keeps the shop's widgets in step with the owned marks in the preferences. A refresh copies
 * ownership into each entry's isLock, and the price texts, icons and buttons are then drawn from
 * that flag rather than from the store. Selecting an entry sets the index, 0 at first, that
 * buying, rewarding and confirming act on. Both ways of getting a character end in MarkOwned,
 * which updates the store, the widgets and the flag together.
 */
#include "menus/CharacterSelection.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Image.h"
#include "engine/present/Text.h"
#include "menus/CharacterOwnership.h"
#include "monetization/AdsManager.h"
#include "play/ProgressKeys.h"

namespace menus {

namespace {
constexpr int kOwned = 1;

void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void CharacterSelection::Start() {
    // Written before the refresh below, so that pass already finds the starting entry owned.
    if (Valid(startingEntry))
        engine().prefs().SetInt(playerSelection[static_cast<size_t>(startingEntry)].playerName, kOwned);
    else if (!playerSelection.empty())
        engine::Log::Warning("CharacterSelection: no starting entry {}", startingEntry);
    started_ = true;
    UpdatePriceTextAndLockStatus();
    // The screen may have been shown an entry before it first started: its buttons follow the
    // owned states just read.
    CheckBuyStatus(a);
}

void CharacterSelection::OnEnable() {
    if (!started_) return;  // Start reads them
    UpdatePriceTextAndLockStatus();
    CheckBuyStatus(a);
}

// The view does not own its text, so use it before the list changes.
std::string_view CharacterSelection::ShopKey(int model) const {
    return Valid(model) ? std::string_view(playerSelection[static_cast<size_t>(model)].playerName)
                        : std::string_view();
}

void CharacterSelection::UpdatePriceTextAndLockStatus() {
    const engine::PreferenceStore& prefs = engine().prefs();
    for (size_t k = 0; k < playerSelection.size(); ++k)
        playerSelection[k].isLock =
            !IsCharacterOwned(prefs, static_cast<int>(k), playerSelection[k].playerName);
    for (PlayerSelection& entry : playerSelection) {
        if (entry.priceText)
            entry.priceText->text = entry.isLock ? fmt::format("{}", entry.price) : kPurchased;
        Show(entry.tickImg, !entry.isLock);
        Show(entry.lockImg, entry.isLock);
    }
    if (Valid(a)) ShowEntryInfo(playerSelection[static_cast<size_t>(a)]);
}

void CharacterSelection::ShowEntryInfo(const PlayerSelection& entry) {
    if (selectedPlayerPrice)
        selectedPlayerPrice->text = entry.isLock ? fmt::format("{}", entry.price) : std::string(kPurchased);
    // Keeps the number even for an owned entry, because CheckBuyStatus hides the buy button then.
    if (buyPriceText) buyPriceText->text = fmt::format("{}", entry.price);
}

void CharacterSelection::SelectPlayer(int i) {
    if (!Valid(i)) {
        engine::Log::Warning("CharacterSelection: no entry {}", i);
        return;
    }
    a = i;
    // Clearing the whole list first means the previous selection need not be remembered, and
    // choosing the same entry twice works.
    for (PlayerSelection& entry : playerSelection) Show(entry.player, false);
    for (PlayerSelection& entry : playerSelection) Show(entry.selectedImg, false);
    PlayerSelection& entry = playerSelection[static_cast<size_t>(i)];
    Show(entry.player, true);
    Show(entry.selectedImg, true);
    if (SelectedPlayerImage) SelectedPlayerImage->sprite = entry.playerSprite;
    if (SelectedPlayerName) SelectedPlayerName->text = entry.playerName;
    ShowEntryInfo(entry);
    CheckBuyStatus(i);
}

void CharacterSelection::CheckBuyStatus(int i) {
    // An index outside the list leaves the buttons as they were.
    if (!Valid(i)) return;
    bool locked = playerSelection[static_cast<size_t>(i)].isLock;
    Show(buyBtn, locked);
    Show(rewardBtn, locked);
    Show(selectedBtn, !locked);
}

void CharacterSelection::ShowRewardVideo() {
    coinlume::AdsManager* ads = coinlume::AdsManager::instance;
    if (!ads || !ads->IsAdmobRewardedVideoAvailable()) {
        Show(rewardNotAvailable, true);
        return;
    }
    // The callback may run after this screen is gone, so it holds a handle and tests it instead of
    // keeping a bare pointer.
    engine::Handle<CharacterSelection> self(this);
    ads->ShowRewardedAD([self] {
        if (CharacterSelection* shop = self.get()) shop->RewardThePlayer();
    });
}

// Takes no gold itself: BuyCharacter deducts the price before calling, and a reward costs nothing.
void CharacterSelection::MarkOwned(PlayerSelection& entry) {
    engine().prefs().SetInt(entry.playerName, kOwned);
    Show(buyBtn, false);
    Show(rewardBtn, false);
    Show(selectedBtn, true);
    Show(confettiParticles, true);
    if (entry.priceText) entry.priceText->text = kPurchased;
    Show(entry.tickImg, true);
    Show(entry.lockImg, false);
    // Must be cleared before ShowEntryInfo, which would otherwise still show the price instead of
    // the purchased text.
    entry.isLock = false;
    ShowEntryInfo(entry);
}

void CharacterSelection::RewardThePlayer() {
    if (!Valid(a)) return;
    MarkOwned(playerSelection[static_cast<size_t>(a)]);
}

void CharacterSelection::BuyCharacter() {
    if (!Valid(a)) return;
    PlayerSelection& entry = playerSelection[static_cast<size_t>(a)];
    engine::PreferenceStore& prefs = engine().prefs();
    // A second tap while the first is on its way buys once.
    if (!entry.isLock) return;
    int gold = play::ReadGold(prefs);
    // A balance equal to the price is enough: 500 gold buys an entry priced 500 and leaves 0,
    // while 499 opens the panel and changes nothing.
    if (gold < entry.price) {
        Show(insufficientPanel, true);
        return;
    }
    prefs.SetInt(play::keys::Gold, gold - entry.price);
    MarkOwned(entry);
}

void CharacterSelection::PlayerSelected() {
    // Saves the list position, so reordering playerSelection would change which character a saved
    // game means.
    engine().prefs().SetInt(play::keys::ChoosenCharacter, a);
}

}  // namespace menus
