#pragma once
// The in-level user interface and the place where a level's screens change: the start screen, the
// pause menu with the leave confirmation, the zones' selection pop-ups, the level-failed panel with
// its revive, the end window with its gold count-up, and the loading of the next scene. It is the
// game's main client of the ads manager: interstitials at screen changes, rewarded videos for the
// revive and the switches, the fake-loading ad break, and analytics events. Every ad call goes
// through AdsManager::instance and is skipped when there is none.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "sdk/common/InlineFunction.h"

namespace engine {
class Animator;
class Button;
class ParticleSystem;
class Text;
}  // namespace engine

namespace gameplay {
class FloatingJoystickAuto;
class FloatingJoystickManual;
class PlayerScript;
}  // namespace gameplay

namespace play {

class ParticleControlScript;
class ResetCharactervalue;

class UIManager final : public engine::Component {
public:
    static constexpr float kCaptionDelay = 1.5f;    // TextDisableInScene after StartGame
    static constexpr float kWindowOutDelay = 0.2f;  // a closing window is deactivated this much later
    static constexpr float kFakeLoadingSeconds = 3.f;
    static constexpr float kConfettiDelay = 1.f;  // ShowConfeti after a character switch
    // The ad break waits at most this long (real time) for an interstitial that never reports back.
    static constexpr float kAdWaitLimit = 20.f;
    static constexpr float kLoadActivateAt = 0.9f;
    inline static constexpr const char* kLeaveText = "You Will Lose Any Unsaved Progress!";

    // The level's one UI: the first created; cleared when it is destroyed.
    inline static UIManager* Instance = nullptr;

    // --- Scene values: HUD and controls ---
    engine::Handle<gameplay::FloatingJoystickAuto> AutoJoyStick;      // read by the runner in auto mode
    engine::Handle<gameplay::FloatingJoystickManual> ManualJoystick;  // read in manual mode
    engine::Handle<engine::GameObject> ziplineBtn;                    // the zipline button (has a Button)
    engine::Handle<engine::Animator> gameRunning;        // HUD: "Start", "End", "CoinTextScaling"
    engine::Handle<engine::Animator> UImanagerAnimator;  // own controller when unset
    engine::Handle<engine::Text> coinInfo;
    engine::Handle<engine::GameObject> coinCounter;
    engine::Handle<engine::Text> playerPos;           // the player's "1st", "2nd", ...
    engine::Handle<engine::Text> progressValueText;   // "37%"
    engine::Handle<engine::Text> checkPointReamaing;  // "Progress : 3 / 5"

    // --- Scene values: screens ---
    engine::Handle<engine::GameObject> handUI, MoveInstruction, StartBtn, Bg, gameStartButton;
    engine::Handle<engine::GameObject> pauseMenu;
    engine::Handle<engine::GameObject> popUpMessageWindow;
    engine::Handle<engine::Text> popUpText;
    engine::Handle<engine::GameObject> endGameWindow, nextButton, retryButton;
    engine::Handle<engine::Text> infoTextWindow, endPlayerPosition;
    engine::Handle<engine::Text> rewardText;  // "+123", counted up with the gold
    engine::Handle<engine::GameObject> coinExplosion;
    engine::Handle<ParticleControlScript> coinExplosionSettings;
    engine::Handle<engine::GameObject> LevelFailed;  // panel shown on a fall
    engine::Handle<engine::GameObject> LoadingScreen;
    engine::Handle<engine::Text> loadingText;
    engine::Handle<engine::GameObject> FakeLoading;
    engine::Handle<engine::GameObject> CharacterSelectionPopUp, EnvSelectionPopUp, ShowPopUpEnvSelection;
    engine::Handle<engine::GameObject> Show_Confettiparticle;  // confetti of a switch or a won challenge
    engine::Handle<ResetCharactervalue> resetValues;
    engine::Handle<engine::GameObject> levelSelectionPopUp, ShowTimer;
    engine::Handle<engine::GameObject> levelCaption;  // hidden 1.5 s after the start, if set

    // --- State ---
    engine::Handle<gameplay::PlayerScript> player;
    engine::Handle<engine::GameObject> PlayerOnRoad;  // the zone that opened the current pop-up
    int characterIndex = 0;
    bool notShowInt = false;  // the next resume skips the ad break
    bool isOpenWorld = false;
    int OpenWorldEnvIndex = 12;

    // --- Operations (buttons, triggers, delayed calls) ---
    void StartGamePressed();
    void StartGame();
    void TextDisableInScene();
    void playerJump();
    void PauseGame();
    void ResumeGame();
    void ClosePauseMenu();
    void ShowPopUp();
    void ClosePopUp();
    void GoToMainMenu();
    void RestartCurrentScene();
    void LoadLevel();
    void EnableEndWindowUI();
    void AddGold(int amount);
    void WatchRewardToRevive();
    void RevivePlayer();
    void WatchRewardVideoToSelectCharacter();
    void SelectThePlayer();
    void NotSelectTheCharacter();
    void WatchRewardVideoToSelectEnv(int i);
    void SelectTheEnv(int i);
    void NotSelectTheEnv();
    void SelectOpenWorldEnv(int i);
    void ShowConfeti();
    void ShowInter();
    void SelectLevelinOpenWorld();
    // The pause button and the back key: pause with the menu, or resume when paused.
    void TogglePause();
    // The end window's next: the open world's own level selection there, LoadLevel on the rooftops.
    void NextPressed();
    // The open world's time-up panel: the level that ran out of time again from its start, through
    // the ad break.
    void RetryOpenWorldLevel();
    // The open world's won and time-up panels: closed, the runner roams on and invitations come again.
    void BackToRoaming();
    // A screen of the level is up (start screen aside): the pause menu, a pop-up, a panel, the end
    // window, the ad break or the loading screen. The open world's invitations wait meanwhile.
    bool ScreenShown() const;

    void DisableWindow(engine::GameObject& window);
    engine::Routine FakeLoadingTimer();
    engine::Routine ShowEndGameDetails();
    engine::Routine ReloadSceneWithProgress(int sceneIndex);
    engine::Routine LoadNewSceneWithProgress();

    // --- Read by tests and the autoplay bot ---
    int goldEarned() const { return goldEarned_; }
    int goldAtStart() const { return goldAtStart_; }
    int goldAdded() const { return goldAdded_; }
    bool countUpDone() const { return countUpDone_; }
    bool leaving() const { return leaving_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::span<const engine::MethodEntry> InvokableMethods() const override;

private:
    bool AnyBlockingPanel() const;
    // Runs `reward` later from the ads manager unless the level has been left by then.
    // The reward as the ads manager keeps it (AdsManager::UserReward), in place.
    sdk::InlineFunction<void(), 64> Guarded(void (UIManager::*reward)(), const char* what);
    void ShowRewardedOr(void (UIManager::*reward)(), const char* what);
    void ShowInterstitial();
    void LogEvent(std::string_view name);
    void ButtonSound();
    // Adds what the end window promised and has not been added yet, so a level left during the
    // count-up keeps all of its reward.
    void SettleReward();
    // One load per level: a second press of next, retry or menu while a load runs does nothing.
    bool BeginLeaving(const char* what);
    void RefreshCheckpointText();

    int goldAtStart_ = 0;
    int goldEarned_ = 0;
    int goldAdded_ = 0;  // how much of goldEarned_ the count-up has added
    bool countUpDone_ = false;
    bool leaving_ = false;
    bool reviving_ = false;  // a revive is on its way (video shown or interstitial fallback)
    engine::Vec3 startPosition_{0.f};
    engine::Quat startRotation_ = engine::math::kIdentity;
};

}  // namespace play
