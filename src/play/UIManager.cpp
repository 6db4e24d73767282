/*
 * Switches the race's screens and carries their answers on to GameManager, the preference store,
 * the ads and the scene loader. An ad break runs as one routine, FakeLoadingTimer, which ends by
 * asking GameManager to select a level. Leaving the scene goes through BeginLeaving, which lets
 * one exit through and pays what is left of the reward before a loading routine starts. The end
 * window pays its reward coin by coin, with goldAdded_ and goldEarned_ shared between the count-up
 * and SettleReward. Rewards from ads may come late, so their callbacks hold a handle and check
 * leaving_ first.
 */
#include "play/UIManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/Button.h"
#include "engine/present/Text.h"
#include "gameplay/CameraControls.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "menus/SoundManager.h"
#include "monetization/AdsManager.h"
#include "play/DistanceMeter.h"
#include "play/GameManager.h"
#include "play/LevelStats.h"
#include "play/ParticleControlScript.h"
#include "play/ProgressKeys.h"
#include "play/ResetCharactervalue.h"

namespace play {

namespace {

coinlume::AdsManager* Ads() {
    return coinlume::AdsManager::instance;
}

// An empty handle is skipped, so a scene may leave out panels it does not use.
void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// Asks for activeInHierarchy, so a panel that is switched on under an inactive parent counts as
// not shown. A true result also means the handle can be dereferenced, which the DisableWindow
// callers rely on.
bool Shown(const engine::Handle<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

void Trigger(engine::Animator* animator, std::string_view trigger) {
    if (animator) animator->SetTrigger(trigger);
}

}  // namespace

// The strings have to match the names given to Invoke in StartGame and SelectThePlayer; renaming a
// method means changing both places.
std::span<const engine::MethodEntry> UIManager::InvokableMethods() const {
    static const engine::MethodEntry methods[] = {
        engine::Method<&UIManager::TextDisableInScene>("TextDisableInScene"),
        engine::Method<&UIManager::ShowConfeti>("ShowConfeti"),
    };
    return methods;
}

// The first manager to wake keeps the slot; a second one leaves it alone.
void UIManager::Awake() {
    if (!Instance) Instance = this;
}

// Clears the slot only when it is this object's own, so destroying a second manager does not drop
// the one in use.
void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The time scale is set on the engine, not on this scene's objects, so a value left by a pause or
// by slow motion is put back to normal here.
void UIManager::OnEnable() {
    engine().SetTimeScale(1.f);
}

void UIManager::OnDisable() {
    // A closing window's deactivation is a routine of this component: finish it at once.
    if (player && player->testManual) StopAllCoroutines();
}

void UIManager::Start() {
    if (auto* ads = Ads()) ads->ShowAdaptiveBanner();
    goldAtStart_ = engine().prefs().GetInt(keys::Gold, defaults::Gold);
    if (coinInfo) coinInfo->text = std::to_string(goldAtStart_);
    player = engine().FindObjectOfType<gameplay::PlayerScript>();
    if (player) {
        // The starting pose is kept for RevivePlayer, which returns the runner here when no
        // checkpoint has been reached.
        startPosition_ = player->transform().position();
        startRotation_ = player->transform().rotation();
        // The meter is given this manager's position label; ShowEndGameDetails later copies that
        // label's text into the end window after a lost race.
        if (auto* meter = player->gameObject().GetComponent<DistanceMeter>()) meter->playerPos = playerPos;
    }
    if (!UImanagerAnimator) UImanagerAnimator = gameObject().GetComponent<engine::Animator>();
    Trigger(UImanagerAnimator.get(), "In");
    Show(coinCounter, true);
    RefreshCheckpointText();
}

// Leaves the label as it was when no current level can be found. The range test on i comes before
// the cast to size_t, because a negative index would turn into a huge one, and it also covers a
// scene whose level list is empty.
void UIManager::RefreshCheckpointText() {
    if (!checkPointReamaing) return;
    GameManager* game = GameManager::Instance;
    if (!game || game->i < 0 || game->i >= static_cast<int>(game->levels.size()) ||
        !game->levels[static_cast<size_t>(game->i)])
        return;
    if (auto* stats = game->levels[static_cast<size_t>(game->i)]->GetComponent<LevelStats>())
        checkPointReamaing->text = fmt::format("Progress : {} / {}", stats->checkPointCounterRemaining,
                                               stats->totalCheckPointCounter);
}

// --- Start screen ---------------------------------------------------------------------------

void UIManager::StartGamePressed() {
    Show(handUI, false);
    Show(MoveInstruction, true);
    Show(StartBtn, true);
}

void UIManager::StartGame() {
    engine::Log::Info("UIManager: race started");
    Show(StartBtn, false);
    Show(Bg, false);
    Show(MoveInstruction, false);
    Trigger(gameRunning.get(), "Start");
    Trigger(UImanagerAnimator.get(), "Out");
    Trigger(UImanagerAnimator.get(), "Percentage");
    Show(gameStartButton, false);
    if (GameManager::Instance) GameManager::Instance->StartGame();
    Invoke("TextDisableInScene", kCaptionDelay);
}

void UIManager::TextDisableInScene() {
    Show(levelCaption, false);
}

void UIManager::playerJump() {
    // A runner held by the start screen, a pause or a pop-up stays on the ground.
    if (player && player->canMove) player->StartCoroutine(player->JumpOpenWorld());
}

// --- Back key, pause and resume -------------------------------------------------------------

bool UIManager::AnyBlockingPanel() const {
    // A fallen runner or an open pop-up is frozen on purpose: the back key must not let it go. The
    // leave confirmation over the pause menu takes the back key itself (back to the pause menu), and
    // so does an open world's invitation (declined).
    return Shown(LevelFailed) || Shown(CharacterSelectionPopUp) || Shown(EnvSelectionPopUp) ||
           Shown(ShowPopUpEnvSelection) || Shown(popUpMessageWindow) || Shown(levelSelectionPopUp) ||
           Shown(LoadingScreen) || leaving_;
}

// Wider than AnyBlockingPanel: the pause menu, the end window and the ad overlay count here too.
// The pause menu must stay out of the narrower test, since TogglePause would then refuse to close
// it.
bool UIManager::ScreenShown() const {
    return AnyBlockingPanel() || Shown(pauseMenu) || Shown(popUpMessageWindow) || Shown(endGameWindow) ||
           Shown(levelSelectionPopUp) || Shown(FakeLoading);
}

void UIManager::Update() {
    engine::Input& input = engine().input();
    // The screens' own keys (focus, Enter, Escape on a pop-up) are the scene's keyboard layer's.
    if (input.GetKeyDown(engine::Key::Back)) TogglePause();
    // Space jumps a runner that walks by hand, as the jump button does, while no screen is up (a
    // screen's keyboard layer takes Space as Enter then).
    if (input.GetKeyDown(engine::Key::Jump) && !ScreenShown() && player && !player->autoMoveMode())
        playerJump();
}

// One key works both ways, and gamePaused decides which. Before the start, after the end, behind a
// blocking panel or during a scene load it does nothing.
void UIManager::TogglePause() {
    GameManager* game = GameManager::Instance;
    if (!game || !game->gameStarted || game->gameEnded || AnyBlockingPanel()) return;
    if (game->gamePaused) {
        ResumeGame();
        ClosePauseMenu();
        return;
    }
    game->PauseGame();
    if (pauseMenu && !pauseMenu->activeSelf()) {
        engine::Log::Info("UIManager: paused");
        pauseMenu->SetActive(true);
        Trigger(pauseMenu->GetComponent<engine::Animator>(), "In");
    }
}

// Closes a window in two steps: the Out animation starts now and the object is switched off
// kWindowOutDelay later. Until then the window still counts as Shown, so callers that test it see
// it as open.
void UIManager::DisableWindow(engine::GameObject& window) {
    Trigger(window.GetComponent<engine::Animator>(), "Out");
    engine::Handle<engine::GameObject> target(&window);
    // The handle is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures live in the temporary lambda, which is gone before the
    // wait ends. It is tested again after the wait because the window may have been destroyed
    // meanwhile.
    StartCoroutine([](engine::Handle<engine::GameObject> w) -> engine::Routine {
        co_await engine::WaitForSeconds{kWindowOutDelay};
        if (w) w->SetActive(false);
    }(target));
}

void UIManager::ButtonSound() {
    if (menus::SoundManager::Instance) menus::SoundManager::Instance->PlayButtonPressedSound();
}

void UIManager::ResumeGame() {
    engine::Log::Info("UIManager: resumed{}", notShowInt ? "" : " through the ad break");
    // notShowInt keeps the ad break out of this resume. Callers that want that must still have it
    // set when they call, and clear it only afterwards, as RevivePlayer does.
    if (!notShowInt) StartCoroutine(FakeLoadingTimer());
    if (auto* ads = Ads()) ads->HideRectBanners();
    ButtonSound();
    ClosePauseMenu();
    if (Shown(popUpMessageWindow)) DisableWindow(*popUpMessageWindow);
    if (GameManager::Instance) GameManager::Instance->ResumeGame();
}

void UIManager::ClosePauseMenu() {
    ButtonSound();
    if (Shown(pauseMenu)) DisableWindow(*pauseMenu);
}

void UIManager::PauseGame() {
    engine::Log::Info("UIManager: paused for a pop-up");
    ButtonSound();
    if (GameManager::Instance) GameManager::Instance->PauseGame();
    StartCoroutine(FakeLoadingTimer());
}

void UIManager::ShowInter() {
    ButtonSound();
    StartCoroutine(FakeLoadingTimer());
}

void UIManager::SelectLevelinOpenWorld() {
    // One ad break at a time: a second press (Enter behind the overlay) would select twice.
    if (Shown(FakeLoading)) return;
    // Only the break starts here; the level itself is selected by the last step of
    // FakeLoadingTimer.
    StartCoroutine(FakeLoadingTimer());
}

// The ad break shared by resuming, pausing for a pop-up, ShowInter and choosing an open-world
// level. The overlay is shown for kFakeLoadingSeconds, then an interstitial runs if one is loaded,
// and the routine waits for it to close. Without an ads manager or a loaded ad it goes straight on
// to SelectLevel.
engine::Routine UIManager::FakeLoadingTimer() {
    Show(FakeLoading, true);
    co_await engine::WaitForSeconds{kFakeLoadingSeconds};
    Show(FakeLoading, false);
    if (auto* ads = Ads(); ads && ads->HasInterstitial()) {
        ads->ShowAdmobInterstitial();
        // Bounded in real time: an interstitial that never reports its close must not hold the
        // level behind the ad break.
        double until = engine().realtimeSinceStartup() + kAdWaitLimit;
        // The engine pointer is copied out so that the wait condition does not need this
        // component.
        engine::Engine* e = &engine();
        co_await engine::WaitUntil{[e, until] {
            // Looked up again on each check, because the manager may go away during the wait; its
            // absence ends the wait.
            coinlume::AdsManager* m = coinlume::AdsManager::instance;
            return !m || !m->isAdShowing || e->realtimeSinceStartup() >= until;
        }};
        if (Ads() && Ads()->isAdShowing)
            engine::Log::Warning("UIManager: the interstitial did not close within {} s; the level goes on",
                                 kAdWaitLimit);
    }
    Show(FakeLoading, false);
    if (GameManager::Instance) GameManager::Instance->SelectLevel();
}

// --- Leave confirmation, menu, retry --------------------------------------------------------

void UIManager::ShowPopUp() {
    ButtonSound();
    if (!popUpMessageWindow) return;
    popUpMessageWindow->SetActive(true);
    Trigger(popUpMessageWindow->GetComponent<engine::Animator>(), "In");
    if (popUpText) popUpText->text = kLeaveText;
}

void UIManager::ClosePopUp() {
    ButtonSound();
    if (Shown(popUpMessageWindow)) DisableWindow(*popUpMessageWindow);
}

// The gate for main menu, retry and next: the first caller gets true and later ones are refused,
// so two scene loads can't overlap. leaving_ stays set until the scene is gone, or until
// ReloadSceneWithProgress finds nothing to load.
bool UIManager::BeginLeaving(const char* what) {
    if (leaving_) {
        engine::Log::Info("UIManager: {} ignored, a scene load is already under way", what);
        return false;
    }
    leaving_ = true;
    // Paid before the load, because the count-up is a routine of this component and ends with the
    // scene.
    SettleReward();
    return true;
}

void UIManager::GoToMainMenu() {
    if (!BeginLeaving("main menu")) return;
    engine().SetTimeScale(1.f);
    if (auto* ads = Ads()) ads->ShowAdmobInterstitial();
    ButtonSound();
    StartCoroutine(ReloadSceneWithProgress(scenes::MainMenu));
}

void UIManager::RestartCurrentScene() {
    if (!BeginLeaving("retry")) return;
    engine().SetTimeScale(1.f);
    if (auto* ads = Ads()) ads->ShowAdmobInterstitial();
    Show(LoadingScreen, true);
    StartCoroutine(ReloadSceneWithProgress(engine().activeScene().buildIndex));
    ButtonSound();
}

engine::Routine UIManager::ReloadSceneWithProgress(int sceneIndex) {
    std::shared_ptr<engine::AsyncOperation> load = engine().LoadSceneAsync(sceneIndex);
    if (!load) {
        engine::Log::Error("UIManager: no scene with build index {} to load", sceneIndex);
        // Reopens the gate that BeginLeaving closed; otherwise the buttons of the scene that stays
        // would be ignored from here on.
        leaving_ = false;
        Show(LoadingScreen, false);
        co_return;
    }
    // Holds the new scene back until the loop below has brought the label to 100%.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        // Progress is scaled so that kLoadActivateAt reads as 100%: half of that value shows 50%,
        // and anything above it is clamped.
        float shown = engine::math::Clamp(load->progress() / kLoadActivateAt, 0.f, 1.f) * 100.f;
        if (loadingText) loadingText->text = engine::format::F0(shown) + "%";
        if (load->progress() >= kLoadActivateAt) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

engine::Routine UIManager::LoadNewSceneWithProgress() {
    int index = isOpenWorld ? OpenWorldEnvIndex
                            : engine().prefs().GetInt(keys::LevelProgression, defaults::LevelProgression);
    // Only the stored number is checked, since the open-world index does not come from the store.
    // A stored 0 is the splash scene, so it is replaced by 2.
    if (!isOpenWorld && (index < scenes::MainMenu || !engine().HasScene(index))) {
        engine::Log::Warning("UIManager: \"{}\" holds {}, not a scene; loading {}", keys::LevelProgression,
                             index, defaults::LevelProgression);
        index = defaults::LevelProgression;
    }
    co_await ReloadSceneWithProgress(index);
}

// --- Next level -------------------------------------------------------------------------------

void UIManager::NextPressed() {
    GameManager* game = GameManager::Instance;
    // A filled level list marks the open world. There the next level starts within the same scene,
    // so BeginLeaving is not involved and the reward has to be settled here.
    if (game && !game->levels.empty()) {
        if (Shown(FakeLoading)) return;  // the next level is already on its way
        // The open world's end window leads to its next challenge level, never to a rooftop scene.
        if (Shown(endGameWindow)) DisableWindow(*endGameWindow);
        SettleReward();
        SelectLevelinOpenWorld();
        return;
    }
    LoadLevel();
}

void UIManager::RetryOpenWorldLevel() {
    GameManager* game = GameManager::Instance;
    // Once: the ad break's overlay is up until the level starts again.
    if (!game || !Shown(LevelFailed) || Shown(FakeLoading)) return;
    ButtonSound();
    // LevelTimer has already moved i to the level before. After failing level 3, i is 2 and
    // failedLevel is 3, so this puts i back to 3 before the level is selected.
    if (game->failedLevel >= 0) game->i = game->failedLevel;
    engine::Log::Info("UIManager: challenge level {} again", game->i);
    DisableWindow(*LevelFailed);
    SelectLevelinOpenWorld();
}

// Closes whichever result window is open without selecting a level. The rest of the reward is paid
// here because the player may close the end window during the count-up.
void UIManager::BackToRoaming() {
    ButtonSound();
    if (Shown(endGameWindow)) DisableWindow(*endGameWindow);
    if (Shown(LevelFailed)) DisableWindow(*LevelFailed);
    SettleReward();
}

void UIManager::LoadLevel() {
    if (!BeginLeaving("next")) return;
    engine().SetTimeScale(1.f);
    // The stored progression has to move before the load routine starts, because that routine
    // reads it back to choose the scene. From 5 it goes to 6, logs the event with 6 and loads
    // scene 6; from 11 it wraps to 4 without an event. The open world leaves the progression
    // alone.
    if (!isOpenWorld) {
        LevelAdvance step = AdvanceLevelProgression(engine().prefs());
        if (step.grew) LogEvent(fmt::format("LevelCompleteNowEnterNextLevel{}", step.progression));
        ButtonSound();
        // The gold of the level is already in the store: coins as they were picked up, the reward
        // by the count-up, its remainder by SettleReward. Nothing here lowers it.
    }
    Show(LoadingScreen, true);
    StartCoroutine(LoadNewSceneWithProgress());
}

// --- End window -------------------------------------------------------------------------------

void UIManager::EnableEndWindowUI() {
    StartCoroutine(ShowEndGameDetails());
}

// Changes the store and the label together, so the counter shows the saved balance after each coin
// of the count-up.
void UIManager::AddGold(int amount) {
    int gold = AddToGold(engine().prefs(), amount);
    if (coinInfo) coinInfo->text = std::to_string(gold);
}

// Pays what the count-up has not paid yet. With 150 earned and 40 counted it adds 110 and shows
// +150. A second call finds both numbers equal and does nothing, so each way out of the end window
// may call it.
void UIManager::SettleReward() {
    if (goldAdded_ >= goldEarned_) return;
    int rest = goldEarned_ - goldAdded_;
    // Making the two numbers equal also ends the loop in ShowEndGameDetails, so the same coins are
    // not paid twice.
    goldAdded_ = goldEarned_;
    countUpDone_ = true;
    AddGold(rest);
    if (rewardText) rewardText->text = fmt::format("+{}", goldEarned_);
}

// Plays the end of a race in timed steps: window, reward roll, coin burst, count-up. The level may
// be left during any of the waits, so what is owed is kept in members where SettleReward can reach
// it.
engine::Routine UIManager::ShowEndGameDetails() {
    Trigger(gameRunning.get(), "End");
    co_await engine::WaitForSeconds{0.5f};
    Show(coinCounter, true);
    Show(endGameWindow, true);
    engine::Log::Info("UIManager: end window");
    // Only first place wins. Without a player or a distance meter the race counts as lost.
    bool won = false;
    DistanceMeter* meter = player ? player->gameObject().GetComponent<DistanceMeter>() : nullptr;
    if (meter) won = meter->positionInRace == 1;
    if (won) {
        Show(retryButton, false);
        if (infoTextWindow) infoTextWindow->gameObject().SetActive(false);
        goldEarned_ = engine().random().Range(100, 200);
    } else {
        Show(nextButton, false);
        if (endPlayerPosition && playerPos) endPlayerPosition->text = playerPos->text;
        goldEarned_ = engine().random().Range(10, 100);
    }
    // No wait stands between the roll and this line, so SettleReward can't run with the new reward
    // and an old count.
    goldAdded_ = 0;
    countUpDone_ = false;
    if (rewardText) rewardText->text = "+0";
    // Integer division: a reward of 100 gives 33 coins. The number is set before the burst is
    // shown below.
    if (coinExplosionSettings) coinExplosionSettings->coinsCount = goldEarned_ / 3;
    co_await engine::WaitForSeconds{1.f};
    Show(coinExplosion, true);
    co_await engine::WaitForSeconds{won ? 1.5f : 1.f};
    // One coin a frame, saved as it is counted: 150 coins take 2.5 s at 60 frames per second. If
    // the reward was settled during the waits above, the loop is not entered.
    while (goldAdded_ < goldEarned_) {
        ++goldAdded_;
        AddGold(1);
        if (rewardText) rewardText->text = fmt::format("+{}", goldAdded_);
        co_await engine::NextFrame{};
    }
    countUpDone_ = true;
}

// --- Ads helpers ------------------------------------------------------------------------------

void UIManager::LogEvent(std::string_view name) {
    if (auto* ads = Ads()) ads->LogEvent(name);
}

void UIManager::ShowInterstitial() {
    if (auto* ads = Ads()) ads->ShowAdmobInterstitial();
}

// Wraps a reward for an ad that may finish much later. The handle replaces a plain this, so a
// destroyed manager is noticed, and a level that is being left drops the reward too. what is kept
// as a bare pointer, so it has to be a string literal or live as long as the callback.
sdk::InlineFunction<void(), 64> UIManager::Guarded(void (UIManager::*reward)(), const char* what) {
    engine::Handle<UIManager> self(this);
    return [self, reward, what] {
        UIManager* ui = self.get();
        if (!ui || ui->leaving_) {
            engine::Log::Info("UIManager: the reward for {} arrived after the level was left; dropped", what);
            return;
        }
        (ui->*reward)();
    };
}

// With a rewarded video ready, the reward waits for the ad's callback. Without one, an
// interstitial is requested and the reward is given at once. With no ads manager there is neither
// ad nor reward.
void UIManager::ShowRewardedOr(void (UIManager::*reward)(), const char* what) {
    coinlume::AdsManager* ads = Ads();
    if (!ads) return;
    if (ads->IsAdmobRewardedVideoAvailable()) {
        ads->ShowRewardedAD(Guarded(reward, what));
    } else {
        ads->ShowAdmobInterstitial();
        (this->*reward)();
    }
}

// --- Revive -----------------------------------------------------------------------------------

void UIManager::WatchRewardToRevive() {
    ButtonSound();
    if (!Shown(LevelFailed)) return;  // a second tap after the fallback already revived
    // Set before either path below, because RevivePlayer may call ResumeGame, which would
    // otherwise start an ad break right after this ad.
    notShowInt = true;
    coinlume::AdsManager* ads = Ads();
    if (!ads) return;
    if (ads->IsAdmobRewardedVideoAvailable()) {
        ads->ShowRewardedAD(Guarded(&UIManager::RevivePlayer, "the revive"));
    } else if (ads->HasInterstitial()) {
        ads->ShowAdmobInterstitial();
        RevivePlayer();
    }
}

void UIManager::RevivePlayer() {
    // One revive per fall: a reward that arrives again, or a second fallback tap, finds the panel
    // closed and does nothing.
    if (!Shown(LevelFailed)) {
        engine::Log::Info("UIManager: revive ignored, the level-failed panel is not shown");
        return;
    }
    // Closed first, so a repeated reward is stopped by the test above.
    Show(LevelFailed, false);
    GameManager* game = GameManager::Instance;
    engine::Log::Info("UIManager: revived");
    // After an open-world timeout the level is not paused and the runner stands where it was.
    bool fell = game && game->gamePaused;
    if (player && fell) {
        // The last checkpoint gives only a position and the runner keeps its rotation; the
        // fallback restores the whole starting pose.
        if (player->lastCheckpoint) {
            player->transform().SetPosition(player->lastCheckpoint->transform().position());
        } else {
            engine::Log::Info("UIManager: no checkpoint reached yet; reviving at the level's start");
            player->transform().SetPositionAndRotation(startPosition_, startRotation_);
        }
        // Clears the speed gained in the fall, which would otherwise carry on from the new place.
        if (player->playerRigidbody) player->playerRigidbody->SetVelocity(engine::Vec3(0.f));
    }
    if (fell) ResumeGame();
    // After an open-world timeout the failed level goes on where the runner stands.
    if (!fell && game) game->ContinueFailedLevel();
    // Cleared only now, since ResumeGame above still had to see it.
    notShowInt = false;
    if (menus::SoundManager::Instance) menus::SoundManager::Instance->PlayReviveSound();
    if (player) player->ResetMovementValues();
}

// --- Character switch -------------------------------------------------------------------------

void UIManager::WatchRewardVideoToSelectCharacter() {
    ShowRewardedOr(&UIManager::SelectThePlayer, "the character switch");
    ButtonSound();
}

void UIManager::SelectThePlayer() {
    // The pop-up is hidden further down, so a reward delivered twice switches the runner once.
    if (!Shown(CharacterSelectionPopUp)) {
        engine::Log::Info("UIManager: character switch ignored, its pop-up is not shown");
        return;
    }
    engine::Log::Info("UIManager: runner switched to model {}", characterIndex);
    GameManager* game = GameManager::Instance;
    if (game) {
        if (game->spawnedModel) engine().Destroy(*game->spawnedModel);
        game->SpwanPlayer(characterIndex);
    }
    if (player) {
        player->canMove = true;
        if (player->playerAnimator) player->playerAnimator->SetBool(gameplay::runner_animation::CanRun, true);
    }
    ResumeGame();
    notShowInt = false;
    Show(CharacterSelectionPopUp, false);
    Show(PlayerOnRoad, false);
    Invoke("ShowConfeti", kConfettiDelay);
    LogEvent("playerSeeRewardedVideoToswitchPlayer");
}

void UIManager::NotSelectTheCharacter() {
    ShowInterstitial();
    // Comes before notShowInt is cleared, so a flag set while the pop-up was open still counts for
    // this resume.
    ResumeGame();
    Show(CharacterSelectionPopUp, false);
    if (player) player->canMove = true;
    notShowInt = false;
    ButtonSound();
}

// Runs kConfettiDelay after a character switch. Besides the confetti it has the character zones
// pick new offers, so this call matters even in a scene without any confetti objects.
void UIManager::ShowConfeti() {
    if (auto* camera = engine().FindObjectOfType<gameplay::CameraControls>(); camera && camera->Confeti)
        camera->Confeti->SetActive(true);
    Show(Show_Confettiparticle, true);
    if (resetValues) resetValues->ResetCharacterValues();
}

// --- Environment switch -----------------------------------------------------------------------

void UIManager::WatchRewardVideoToSelectEnv(int i) {
    coinlume::AdsManager* ads = Ads();
    if (ads) {
        engine::Handle<UIManager> self(this);
        // Written out here because Guarded takes methods without arguments and this reward needs
        // i. It makes the same two tests: the manager still exists and the level is not being
        // left.
        auto select = [self, i] {
            UIManager* ui = self.get();
            if (!ui || ui->leaving_) {
                engine::Log::Info(
                    "UIManager: the reward for the environment switch arrived after the level "
                    "was left; dropped");
                return;
            }
            ui->SelectTheEnv(i);
        };
        if (ads->IsAdmobRewardedVideoAvailable()) {
            ads->ShowRewardedAD(select);
        } else {
            ads->ShowAdmobInterstitial();
            select();
        }
    }
    ButtonSound();
}

void UIManager::SelectTheEnv(int i) {
    if (!Shown(EnvSelectionPopUp)) {
        engine::Log::Info("UIManager: environment switch ignored, its pop-up is not shown");
        return;
    }
    // Choosing the open world loads nothing yet. It opens a second pop-up, and SelectOpenWorldEnv
    // takes that answer and starts the load.
    if (i == 1) {
        isOpenWorld = true;
        Show(EnvSelectionPopUp, false);
        Show(ShowPopUpEnvSelection, true);
        LogEvent("playerSeeRewardedVideoToswitchEnvironmentOpenWorld");
    } else {
        ResumeGame();
        notShowInt = false;
        Show(EnvSelectionPopUp, false);
        LoadLevel();
        isOpenWorld = false;
        LogEvent("playerSeeRewardedVideoToswitchEnvironmentRoofTop");
    }
    bool openWorld = isOpenWorld;
    // Stores 2 for the open world and 1 for the rooftops, the value IsOpenWorldMode tests.
    engine().prefs().SetInt(keys::ModeIs, openWorld ? modes::OpenWorld : modes::RooftopRace);
    LogEvent(openWorld ? "PlayerIsPlayingInOpenWorld" : "PlayerIsPlayingInRoofTop");
}

void UIManager::NotSelectTheEnv() {
    ShowInterstitial();
    ResumeGame();
    Show(EnvSelectionPopUp, false);
    if (player) player->canMove = true;
    notShowInt = false;
    ButtonSound();
}

void UIManager::SelectOpenWorldEnv(int i) {
    ButtonSound();
    ResumeGame();
    notShowInt = false;
    // 0 picks scene 12 and any other number scene 13. It has to be set before LoadLevel, whose
    // routine reads it when isOpenWorld is on.
    OpenWorldEnvIndex = i != 0 ? scenes::OpenWorldIndustrial : scenes::OpenWorldBricks;
    Show(ShowPopUpEnvSelection, false);
    LoadLevel();
    LogEvent(i != 0 ? "playerSeeRewardedVideoToswitchEnvironmentOpenWorldChooseIndustrial"
                    : "playerSeeRewardedVideoToswitchEnvironmentOpenWorldChooseBricks");
}

}  // namespace play
