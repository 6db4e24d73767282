#pragma once
// The main menu: writes the first-start defaults of the saved progress, shows the chosen character
// as a 3D preview, slides between the main window and the character window, lets the player browse
// the roster of seventeen characters and unlock a locked one with gold after a confirmation, and
// starts the rooftop level stored in "LevelProgression". Main thread.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/present/Color.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace menus {

class ChangeAnimator;
class CharacterSelection;

class MainMenu : public engine::Component {
public:
    // The character numbering of every model list of the game and of "ChoosenCharacter".
    enum ModelIDs {
        amazon = 0,
        baseball,
        bioHazzard,
        boxer,
        clown,
        flatyBoss,
        footballer,
        goalkeeper,
        hero,
        hockey,
        karate,
        repairer,
        roller,
        skater,
        skier,
        tennis,
        volley
    };
    static constexpr int kModelCount = 17;
    static constexpr float kPopUpSeconds = 2.f;     // a message closes itself after this
    static constexpr float kCloseAnimation = 0.2f;  // "Out" plays this long before a window goes
    static constexpr std::string_view kSelectedTrigger = "Selected";
    static const std::array<std::string_view, kModelCount> kUnlockMessages;

    // The menu's one instance: the first created; cleared when it is destroyed.
    inline static MainMenu* Instance = nullptr;

    // --- Scene values ---
    engine::Handle<engine::GameObject> spawnLocation;  // preview slot; its child is the model on show
    std::vector<engine::Prefab> modelsToSpawn;         // 17 preview models in ModelIDs order
    std::vector<std::string> modelNames;               // the object name of each of those models
    engine::Handle<engine::Animator> mainMenuWindow, CharacterSelectionWindow;
    engine::Handle<engine::GameObject> unlockButton;
    std::vector<engine::Handle<ChangeAnimator>> allModels;  // roster entries, ModelIDs order, named by key
    engine::Handle<engine::GameObject> acknowledgement;     // the unlock confirmation
    engine::Handle<engine::Animator> acknowledgementAnimator;
    engine::Handle<engine::Text> unlockInfo;
    engine::Handle<engine::GameObject> popUpMessage;   // not enough gold
    engine::Handle<engine::GameObject> popUpMessage2;  // unlock success
    engine::Handle<engine::Text> popUpMessage2Text;
    engine::Handle<engine::Text> coinInfo;
    std::string privacyPolicyUrl;  // a setting: the page PP() opens
    // The shop, whose records of owned characters count here too (may be absent).
    engine::Handle<CharacterSelection> characterShop;
    // The price on the unlock button; in the confirmation, the price and the player's balance; under
    // the preview, the previewed runner's name and its price or "OWNED". Each may be absent.
    engine::Handle<engine::Text> unlockButtonPrice, unlockCostInfo, unlockBalanceInfo;
    engine::Handle<engine::Text> previewName, previewPrice;
    static constexpr std::string_view kOwned = "OWNED";
    static constexpr engine::Color kBalanceColor{0.85f, 0.9f, 1.f, 1.f};  // the balance covers the price
    static constexpr engine::Color kShortColor{1.f, 0.45f, 0.4f, 1.f};    // it does not

    // --- State ---
    ModelIDs currentlySelectedModel = repairer;
    bool characterWindowOpen = false;  // which window is slid in (for the keyboard and Escape)

    // --- Operations ---
    void EnableCharacterSelectionWindow();
    void GoBackToMainMenu();
    void ChangeTo(ModelIDs v);
    void ChangeToAmazon() { ChangeTo(amazon); }
    void ChangeToBaseball() { ChangeTo(baseball); }
    void ChangeToBioHaz() { ChangeTo(bioHazzard); }
    void ChangeToBoxer() { ChangeTo(boxer); }
    void ChangeToClown() { ChangeTo(clown); }
    void ChangeToFlatyBoss() { ChangeTo(flatyBoss); }
    void ChangeToFootballer() { ChangeTo(footballer); }
    void ChangeToGoalKeeper() { ChangeTo(goalkeeper); }
    void ChangeToHero() { ChangeTo(hero); }
    void ChangeToHockey() { ChangeTo(hockey); }
    void ChangeToKarate() { ChangeTo(karate); }
    void ChangeToRepairer() { ChangeTo(repairer); }
    void ChangeToRoller() { ChangeTo(roller); }
    void ChangeToSkater() { ChangeTo(skater); }
    void ChangeToSkier() { ChangeTo(skier); }
    void ChangeToTennis() { ChangeTo(tennis); }
    void ChangeToVolleyBall() { ChangeTo(volley); }
    void ToggleAcknowledgement();
    void Unlock();
    void PopUpClose();
    void LoadLevel();
    void QuitGame();
    void ResertLevelProgression();
    void AddGold(int amount);
    void RemoveGold(int amount);
    void PP();
    // Puts the chosen character ("ChoosenCharacter") back on the stage: the home screen shows the
    // player's own runner, whatever was previewed or bought before.
    void ShowChosenCharacter();
    // Owned when the roster's record or the shop's says so.
    bool Owns(int v) const;
    engine::Routine InitializeUI();
    engine::Routine DisableWindow(engine::Handle<engine::GameObject> window, float delay = kCloseAnimation);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::span<const engine::MethodEntry> InvokableMethods() const override;

private:
    void ButtonSound();
    void ShowPreview(int index);
    void ShowLockState(size_t k);
    void ShowPreviewInfo(int v);
    int CostOf(int v) const;
    void RefreshCoins();
    void ShowUnlockButton(bool shown);
    void OpenMessage(engine::GameObject& message);
};

}  // namespace menus
