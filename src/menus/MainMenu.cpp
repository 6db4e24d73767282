/*
 * Drives the menu from the preference store: Start fills in missing keys and puts the stored
 * character on the stage. Browsing goes through ChangeTo, which records a character as chosen only
 * when it is owned; buying goes through ToggleAcknowledgement and then Unlock.
 * currentlySelectedModel carries the browsed character between those steps. Gold and ownership are
 * read from the store again whenever they are needed, so a change must be stored before the texts
 * that show it are refreshed.
 */
#include "menus/MainMenu.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/Text.h"
#include "menus/ChangeAnimator.h"
#include "menus/CharacterOwnership.h"
#include "menus/CharacterSelection.h"
#include "menus/SoundManager.h"
#include "play/ProgressKeys.h"

namespace menus {

// Unlock indexes this by the character's number, so the order must stay that of ModelIDs.
const std::array<std::string_view, MainMenu::kModelCount> MainMenu::kUnlockMessages = {
    "You Have Unlocked The Amazon!",
    "You Have Unlocked The Baseball!",
    "You Have Unlocked The BioHazzard!",
    "You Have Unlocked The Boxer!",
    "You Have Unlocked The Clown!",
    "You Have Unlocked The Flaty Boss!",
    "You Have Unlocked The FootBaller!",
    "You Have Unlocked The Goal Keeper!",
    "You Have Unlocked The Hero!",
    "You Have Unlocked The Hockey Player!",
    "You Have Unlocked The Karate Master!",
    "You Have Unlocked The Repairer!",
    "You Have Unlocked The Roller!",
    "You Have Unlocked The Skater!",
    "You Have Unlocked The Skier!",
    "You Have Unlocked The Tennis Player!",
    "You Have Unlocked The Volleyball Player!"};

namespace {
// The string must match the name that OpenMessage passes to Invoke.
constexpr engine::MethodEntry kMethods[] = {engine::Method<&MainMenu::PopUpClose>("PopUpClose")};
}

std::span<const engine::MethodEntry> MainMenu::InvokableMethods() const {
    return kMethods;
}

void MainMenu::Awake() {
    // A second menu leaves the first one registered, and the check in OnDestroy keeps that second
    // one from clearing the pointer when it goes.
    if (!Instance) Instance = this;
}

void MainMenu::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MainMenu::Start() {
    if (SoundManager::Instance) SoundManager::Instance->PlayBGMusicOne();
    StartCoroutine(InitializeUI());

    engine::PreferenceStore& prefs = engine().prefs();
    using namespace play;
    // Each default is written only where its key is absent, so a returning player's progress is
    // left as it was.
    if (!prefs.HasKey(keys::ChoosenCharacter))
        prefs.SetInt(keys::ChoosenCharacter, defaults::FirstStartCharacter);
    if (!prefs.HasKey(keys::Roster[repairer])) prefs.SetString(keys::Roster[repairer], keys::Unlocked);
    if (!prefs.HasKey(keys::LevelProgression))
        prefs.SetInt(keys::LevelProgression, defaults::LevelProgression);
    if (!prefs.HasKey(keys::Gold)) prefs.SetInt(keys::Gold, defaults::Gold);

    // Read after the defaults are written, so a first start already finds a character stored.
    int chosen = ReadChosenCharacter(prefs);
    currentlySelectedModel = static_cast<ModelIDs>(chosen);
    ShowPreview(chosen);
}

engine::Routine MainMenu::InitializeUI() {
    // The menu can be destroyed while this routine waits for a frame. The handle tells it so after
    // each wait, before it touches a member again.
    engine::Handle<MainMenu> self(this);
    RefreshCoins();
    ShowUnlockButton(false);
    // One entry a frame spreads the work: the first is done without waiting, and seventeen entries
    // take sixteen waits.
    for (size_t k = 0; k < allModels.size(); ++k) {
        if (k > 0) {
            co_await engine::NextFrame{};
            if (!self) co_return;
        }
        ShowLockState(k);
    }
}

bool MainMenu::Owns(int v) const {
    std::string_view shopKey = characterShop ? characterShop->ShopKey(v) : std::string_view();
    return IsCharacterOwned(engine().prefs(), v, shopKey);
}

void MainMenu::ShowLockState(size_t k) {
    // An index past the list and an empty handle both end as null, so callers may pass any k.
    ChangeAnimator* entry = k < allModels.size() ? allModels[k].get() : nullptr;
    if (!entry) return;
    // The entry's own key (its object name), or the shop's record of the same character.
    std::string_view shopKey =
        characterShop ? characterShop->ShopKey(static_cast<int>(k)) : std::string_view();
    bool owned = play::IsRosterUnlocked(engine().prefs(), entry->gameObject().name) ||
                 IsCharacterOwned(engine().prefs(), static_cast<int>(k), shopKey);
    if (owned)
        entry->AlreadyUnlocked();
    else
        entry->LockThisCharacter();
}

int MainMenu::CostOf(int v) const {
    // Gives 0 for a number outside the list or an empty entry instead of indexing past the end.
    if (v < 0 || v >= static_cast<int>(allModels.size()) || !allModels[static_cast<size_t>(v)]) return 0;
    return allModels[static_cast<size_t>(v)]->GetCostToUnlock();
}

void MainMenu::ShowPreviewInfo(int v) {
    bool known = v >= 0 && v < static_cast<int>(modelNames.size());
    if (previewName) previewName->text = known ? modelNames[static_cast<size_t>(v)] : std::string();
    // Ownership is looked up here and not passed in, so a caller that has just sold the character
    // must store its key first.
    if (previewPrice) previewPrice->text = Owns(v) ? std::string(kOwned) : fmt::format("{}", CostOf(v));
    if (unlockButtonPrice) unlockButtonPrice->text = fmt::format("{}", CostOf(v));
}

void MainMenu::ButtonSound() {
    if (SoundManager::Instance) SoundManager::Instance->PlayButtonPressedSound();
}

void MainMenu::RefreshCoins() {
    if (coinInfo) coinInfo->text = fmt::format("{}", play::ReadGold(engine().prefs()));
}

void MainMenu::ShowUnlockButton(bool shown) {
    if (unlockButton) unlockButton->SetActive(shown);
}

void MainMenu::ShowPreview(int index) {
    engine::GameObject* slot = spawnLocation.get();
    if (!slot) return;
    // Every child goes, not only the first: a destroyed model stays in the list until the frame ends.
    for (engine::Transform* child : slot->transform().children()) engine().Destroy(child->gameObject());
    // The slot is already cleared at this point, so a number without a model leaves the stage
    // empty rather than showing the previous character.
    if (index < 0 || index >= static_cast<int>(modelsToSpawn.size()) ||
        !modelsToSpawn[static_cast<size_t>(index)]) {
        engine::Log::Warning("MainMenu: no preview model {}", index);
        return;
    }
    engine::GameObject& model =
        engine().Instantiate(modelsToSpawn[static_cast<size_t>(index)], &slot->transform());
    if (auto* animator = model.GetComponentInChildren<engine::Animator>(true))
        animator->SetTrigger(kSelectedTrigger);
}

void MainMenu::EnableCharacterSelectionWindow() {
    ButtonSound();
    if (mainMenuWindow) mainMenuWindow->SetTrigger("MoveOut");
    if (CharacterSelectionWindow) CharacterSelectionWindow->SetTrigger("MoveIn");
    characterWindowOpen = true;
    // A character bought in the shop since the menu started shows unlocked here.
    for (size_t k = 0; k < allModels.size(); ++k) ShowLockState(k);
    // Drops whatever was browsed last time and returns to the stored character. The unlock button
    // left over from that browsing is hidden next.
    ShowChosenCharacter();
    ShowUnlockButton(false);
}

void MainMenu::GoBackToMainMenu() {
    ButtonSound();
    if (mainMenuWindow) mainMenuWindow->SetTrigger("MoveIn");
    if (CharacterSelectionWindow) CharacterSelectionWindow->SetTrigger("MoveOut");
    characterWindowOpen = false;
    // A locked character that was only previewed was never stored as chosen, so this brings the
    // player's own one back.
    ShowChosenCharacter();
}

void MainMenu::ShowChosenCharacter() {
    int chosen = play::ReadChosenCharacter(engine().prefs());
    currentlySelectedModel = static_cast<ModelIDs>(chosen);
    ShowPreview(chosen);
    ShowPreviewInfo(chosen);
}

// The handle is taken by value, so the routine holds its own copy across the wait. It is tested
// again afterwards because the window may have been destroyed during the delay.
engine::Routine MainMenu::DisableWindow(engine::Handle<engine::GameObject> window, float delay) {
    if (!window) co_return;
    if (auto* animator = window->GetComponent<engine::Animator>()) animator->SetTrigger("Out");
    co_await engine::WaitForSeconds{delay};
    if (window) window->SetActive(false);
}

void MainMenu::ChangeTo(ModelIDs v) {
    ButtonSound();
    currentlySelectedModel = v;
    ShowPreview(v);
    engine::PreferenceStore& prefs = engine().prefs();
    // v indexes the roster without a range check here, so it must be one of the ModelIDs values.
    std::string_view key = play::keys::Roster[static_cast<size_t>(v)];
    // Gives a character seen for the first time an explicit locked record; an existing record,
    // locked or unlocked, is not touched.
    if (!prefs.HasKey(key)) prefs.SetString(key, play::keys::Locked);
    if (Owns(v)) {
        // Only an owned character becomes the stored choice. A locked one stays a preview, held in
        // currentlySelectedModel for the confirmation.
        prefs.SetInt(play::keys::ChoosenCharacter, v);
        ShowUnlockButton(false);
    } else {
        ShowUnlockButton(true);
    }
    ShowPreviewInfo(v);
}

void MainMenu::ToggleAcknowledgement() {
    ButtonSound();
    ShowUnlockButton(false);
    engine::GameObject* confirmation = acknowledgement.get();
    if (!confirmation) return;
    // One operation both opens and closes. The window stays active while "Out" plays, so a call
    // within those 0.2 seconds takes the closing branch again.
    if (confirmation->activeSelf()) {
        StartCoroutine(DisableWindow(acknowledgement));
        ShowUnlockButton(true);
        return;
    }
    confirmation->SetActive(true);
    if (acknowledgementAnimator) acknowledgementAnimator->SetTrigger("In");
    size_t v = static_cast<size_t>(currentlySelectedModel);
    // A list of names shorter than the roster gives an empty name here, not a read past its end.
    std::string_view name = v < modelNames.size() ? std::string_view(modelNames[v]) : std::string_view();
    if (unlockInfo) unlockInfo->text = fmt::format("Unlock {}?", name);
    // The price and the balance before the answer, so that a player short of gold sees it now.
    int cost = CostOf(currentlySelectedModel);
    int gold = play::ReadGold(engine().prefs());
    if (unlockCostInfo) unlockCostInfo->text = fmt::format("{}", cost);
    if (unlockBalanceInfo) {
        unlockBalanceInfo->text = fmt::format("You have {} gold", gold);
        // A balance equal to the price counts as enough, matching the test in Unlock: 300 gold
        // against a price of 300 shows in kBalanceColor.
        unlockBalanceInfo->color = gold >= cost ? kBalanceColor : kShortColor;
    }
}

void MainMenu::OpenMessage(engine::GameObject& message) {
    message.SetActive(true);
    if (auto* animator = message.GetComponent<engine::Animator>()) animator->SetTrigger("In");
    // Schedules the close by method name. PopUpClose takes no argument and works out for itself
    // which message is open.
    Invoke("PopUpClose", kPopUpSeconds);
}

void MainMenu::Unlock() {
    ButtonSound();
    ShowUnlockButton(false);
    // Started before the checks below, so the confirmation closes whether the purchase succeeds,
    // fails or is turned away.
    StartCoroutine(DisableWindow(acknowledgement, kCloseAnimation));
    int v = currentlySelectedModel;
    // Covers each table indexed with v further down: the roster keys and messages by kModelCount,
    // the entries by their own size.
    if (v < 0 || v >= kModelCount || v >= static_cast<int>(allModels.size())) return;
    engine::PreferenceStore& prefs = engine().prefs();
    std::string_view key = play::keys::Roster[static_cast<size_t>(v)];
    // The confirmation stays clickable while it closes: a second yes must not charge again; nor is
    // a character the shop already gave sold here.
    if (Owns(v)) {
        engine::Log::Info("MainMenu: {} is already unlocked", key);
        return;
    }
    ChangeAnimator* entry = allModels[static_cast<size_t>(v)].get();
    int cost = entry ? entry->GetCostToUnlock() : 0;
    // With a price of 300, a balance of 500 buys the character and leaves 200; a balance of 299
    // changes nothing in the store, opens popUpMessage and brings the unlock button back.
    if (play::ReadGold(prefs) >= cost) {
        // The key and the gold change in the same call, so the store writes them together.
        prefs.SetString(key, play::keys::Unlocked);
        if (entry) entry->UnlockThisCharacter();
        RemoveGold(cost);
        prefs.SetInt(play::keys::ChoosenCharacter, v);
        // Has to follow the storing of the key: Owns then returns true and the price text turns to
        // "OWNED".
        ShowPreviewInfo(v);
        if (popUpMessage2Text) popUpMessage2Text->text = std::string(kUnlockMessages[static_cast<size_t>(v)]);
        if (popUpMessage2) OpenMessage(*popUpMessage2);
    } else {
        if (popUpMessage) OpenMessage(*popUpMessage);
        ShowUnlockButton(true);
    }
}

void MainMenu::PopUpClose() {
    ButtonSound();
    // At most one message closes per call, and popUpMessage is tried first.
    if (popUpMessage && popUpMessage->activeSelf())
        StartCoroutine(DisableWindow(popUpMessage, kCloseAnimation));
    else if (popUpMessage2 && popUpMessage2->activeSelf())
        StartCoroutine(DisableWindow(popUpMessage2, kCloseAnimation));
}

void MainMenu::AddGold(int amount) {
    engine::PreferenceStore& prefs = engine().prefs();
    // Adds to the balance as stored now, not to the number on screen, and then redraws the text
    // from the store.
    prefs.SetInt(play::keys::Gold, play::ReadGold(prefs) + amount);
    RefreshCoins();
}

void MainMenu::RemoveGold(int amount) {
    engine::PreferenceStore& prefs = engine().prefs();
    // The amount is subtracted without comparing it to the balance, so the caller does that first,
    // as Unlock does.
    prefs.SetInt(play::keys::Gold, play::ReadGold(prefs) - amount);
    RefreshCoins();
}

void MainMenu::LoadLevel() {
    ButtonSound();
    engine::PreferenceStore& prefs = engine().prefs();
    // Play is the rooftop race: a mode left at 2 by the open world would give manual control.
    prefs.SetInt(play::keys::ModeIs, play::modes::RooftopRace);
    // The stored progression is itself the scene index, so a value of 2 loads scene 2 with no
    // offset.
    int scene = play::ReadLevelProgression(prefs);
    engine::Log::Info("{}", scene);
    engine().LoadScene(scene);
}

void MainMenu::QuitGame() {
    ButtonSound();
    engine().application().Quit();
}

void MainMenu::ResertLevelProgression() {
    // The first rooftop level; 1 would be the menu itself.
    engine().prefs().SetInt(play::keys::LevelProgression, play::scenes::FirstLevel);
}

void MainMenu::PP() {
    ButtonSound();
    if (!engine().application().OpenURL(privacyPolicyUrl))
        engine::Log::Warning("MainMenu: the privacy policy page could not be opened");
}

}  // namespace menus
