/*
 * Takes a race from dressing the runners to the finish. Start gives the player, then the
 * opponents, their character models and stages the ones the course's zones offer. StartGame lets
 * the runners go, PauseGame and ResumeGame halt and release them through canMove, animator speed
 * and rigidbody constraints, and EndGame pauses once more, opens the end window and leaves
 * StopPlayer and Update to play out the finish. playerModel and enemyModels record who wears what,
 * and a change of outfit reads them to keep the runners distinct. For the open world, SelectLevel
 * begins a challenge level afresh and ContinueFailedLevel carries a failed one on.
 */
#include "play/GameManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/Light.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/Text.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraControls.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "menus/ChangeAnimator.h"
#include "menus/SoundManager.h"
#include "monetization/AdsManager.h"
#include "play/LevelStats.h"
#include "play/ProgressKeys.h"
#include "play/SelectInGamePlayer.h"
#include "play/UIManager.h"

namespace play {

using engine::RigidbodyConstraints;
namespace anim = gameplay::runner_animation;

namespace {

// Releasing a body keeps its rotation frozen, so a runner gets its movement back without being
// able to tip over.
void Freeze(engine::Rigidbody* body, bool all) {
    if (body)
        body->SetConstraints(all ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::FreezeRotation);
}

}  // namespace

void GameManager::Awake() {
    if (!Instance) Instance = this;
}

// The comparison keeps a second controller, which Awake never registered, from clearing the
// registered one when it goes.
void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    inGameAds.SetMainCamera(engine::Camera::main(engine()));
    inGameAds.Initialize();
    if (menus::SoundManager::Instance) menus::SoundManager::Instance->PlayerBGMusicTwo();
    // The order matters: the player is dressed first so that UnwornModel can keep its character
    // from the opponents, and StageOfferedModels needs the player handle that DressPlayer finds.
    DressPlayer(ReadChosenCharacter(engine().prefs()), false);
    DressEnemies();
    StageOfferedModels();
}

void GameManager::StageOfferedModels() {
    if (!player) return;
    for (const SelectInGamePlayer* zone : engine().FindObjectsOfType<SelectInGamePlayer>(true)) {
        int index = zone->Playerindex;
        if (index < 0 || index >= static_cast<int>(availableModels.size()) || !availableModels[index])
            continue;
        bool staged = false;
        // Several zones may offer the same character; one staged copy per index is enough.
        for (const StagedModel& m : stagedModels_) staged = staged || m.index == index;
        if (staged) continue;
        stagedModels_.push_back({index, engine().Stage(availableModels[index], &player->transform())});
    }
}

engine::GameObject* GameManager::MakeModel(int index, engine::Transform& parent, bool switching) {
    if (index < 0 || index >= static_cast<int>(availableModels.size()) || !availableModels[index]) {
        engine::Log::Error("GameManager: no character model {} (the scene has {})", index,
                           availableModels.size());
        return nullptr;
    }
    engine::GameObject* staged = nullptr;
    // Only a mid-race switch looks for a staged copy. An entry whose model is empty is passed
    // over, and the character is then instantiated like at the start.
    if (switching)
        for (StagedModel& m : stagedModels_)
            if (m.index == index && !m.model.empty()) {
                staged = engine().Adopt(m.model, &parent);
                break;
            }
    engine::GameObject& model = staged ? *staged : engine().Instantiate(availableModels[index], &parent);
    model.transform().SetLocalRotation(engine::math::kIdentity);
    if (auto* animator = model.GetComponentInChildren<engine::Animator>())
        animator->speed = kModelAnimatorSpeed;
    return &model;
}

void GameManager::DressPlayer(int index, bool switching) {
    player = engine().FindObjectOfType<gameplay::PlayerScript>();
    if (!player) {
        engine::Log::Error("GameManager: the scene has no player runner");
        return;
    }
    // The runner stands still from here, even when no model is put on it. At the start StartGame
    // lets it go; after a mid-race switch only ResumeGame does, because StartGame returns at once
    // in a started race.
    player->canMove = false;
    if (availableModels.empty()) {
        engine::Log::Info("GameManager: no character models in this scene; the runner keeps its own");
        return;
    }
    engine::GameObject* model = MakeModel(index, player->transform(), switching);
    if (!model) return;
    int previous = playerModel;
    // Recorded before the opponents are redressed, so that UnwornModel already counts the new
    // character as worn. Example: the player leaves 2 for 5, and an opponent in 5 gets 2. A failed
    // MakeModel has returned above and leaves the record as it was.
    playerModel = index;
    // An opponent in the outfit the player takes on gets the one the player leaves.
    for (size_t k = 0; switching && k < enemyModels.size(); ++k)
        if (enemyModels[k] == index)
            DressEnemy(k, previous >= 0 && previous != index ? previous : UnwornModel());
    spawnedModel = model;
    player->playerAnimator = model->GetComponentInChildren<engine::Animator>();
    player->playerBody = model;
    changeAnimatorScript = model->GetComponent<menus::ChangeAnimator>();
    if (changeAnimatorScript) changeAnimatorScript->StartCoroutine(changeAnimatorScript->EnableTrails());
}

void GameManager::DressEnemies() {
    enemies.clear();
    enemyModels.clear();
    if (!allPlayersTransform) return;
    for (engine::Transform* child : allPlayersTransform->transform().children()) {
        auto* enemy = child->gameObject().GetComponent<gameplay::Enemy>();
        if (!enemy) continue;
        enemies.emplace_back(enemy);
        enemy->canMove = false;
        // Each opponent in a character of its own, never the player's: the player must see at a
        // glance which runner is theirs.
        int pick = UnwornModel();
        if (pick < 0) {
            int models = static_cast<int>(availableModels.size());
            engine::Log::Warning("GameManager: {} runners but {} characters; opponents' outfits repeat",
                                 allPlayersTransform->transform().children().size() + 1, models);
            // Draws from one model fewer than there are and steps over the player's. With 5 models
            // and the player in 2, a draw of 0 or 1 stands, while 2 or 3 becomes 3 or 4. A lone
            // model is shared by everyone.
            pick = models > 1 ? engine().random().Range(0, models - 1) : 0;
            if (playerModel >= 0 && pick >= playerModel && models > 1) ++pick;
        }
        // The -1 entry tells DressEnemy that this is a first dressing, with no earlier model to
        // destroy, and keeps enemyModels in step with enemies.
        enemyModels.push_back(-1);
        DressEnemy(enemies.size() - 1, pick);
    }
    if (enemiesAnimatorSpeed.size() < enemies.size()) enemiesAnimatorSpeed.resize(enemies.size(), 1.f);
}

// Counts the free characters, draws a position among them and walks to it, so each free one is
// equally likely. Example: of 5 models, 1 and 3 are worn, so 3 are free; a draw of 1 passes over 0
// and returns 2. Worn models do not use up the draw, since the && stops before the decrement.
int GameManager::UnwornModel() {
    auto worn = [this](int m) {
        return m == playerModel || std::find(enemyModels.begin(), enemyModels.end(), m) != enemyModels.end();
    };
    int models = static_cast<int>(availableModels.size());
    int unworn = 0;
    for (int m = 0; m < models; ++m) unworn += worn(m) ? 0 : 1;
    if (unworn == 0) return -1;
    int pick = engine().random().Range(0, unworn);
    for (int m = 0; m < models; ++m)
        if (!worn(m) && pick-- == 0) return m;
    return -1;
}

void GameManager::DressEnemy(size_t k, int index) {
    if (k >= enemies.size() || !enemies[k]) return;
    gameplay::Enemy& enemy = *enemies[k];
    bool changing = k < enemyModels.size() && enemyModels[k] >= 0;  // else the first dressing
    if (k < enemyModels.size()) enemyModels[k] = index;
    if (index < 0) return;
    engine::GameObject* model = MakeModel(index, enemy.transform(), false);
    if (!model) return;
    // The old model goes only after the new one exists, so an index without a model leaves the
    // opponent visible in its old outfit.
    if (changing && enemy.playerBody) engine().Destroy(*enemy.playerBody);
    enemy.playerBody = model;
    enemy.playerAnimator = model->GetComponentInChildren<engine::Animator>();
    model->transform().SetLocalScale(engine::Vec3(kEnemyModelScale));
    // A change of outfit mid-race, behind a pop-up: the new model runs as the old one did once the
    // race resumes (the resume gives back the saved speed).
    if (enemy.playerAnimator && gameStarted) {
        enemy.playerAnimator->SetBool(anim::CanRun, true);
        if (gamePaused) enemy.playerAnimator->speed = 0.f;
    }
}

void GameManager::SpwanPlayer(int index) {
    DressPlayer(index, true);
}

void GameManager::StartGame() {
    // A second call changes nothing, so the start cannot release runners that a pause is holding.
    if (gameStarted) return;
    gameStarted = true;
    if (player) {
        player->canMove = true;
        bool openWorld = IsOpenWorldMode(engine().prefs());
        // In the open world or under manual test control the player may move but is not put into
        // the run animation here; the opponents always are.
        if (!player->testManual && !openWorld && player->playerAnimator)
            player->playerAnimator->SetBool(anim::CanRun, true);
    }
    for (auto& enemy : enemies) {
        if (!enemy) continue;
        enemy->canMove = true;
        if (enemy->playerAnimator) enemy->playerAnimator->SetBool(anim::CanRun, true);
    }
}

void GameManager::PauseGame() {
    gamePaused = true;
    // Saved before the speed is set to 0 below, for ResumeGame to give back. The live speed is
    // read, so a pause must be followed by a resume before the next one, or 0 is what gets saved.
    playerAnimatorSpeed = player && player->playerAnimator ? player->playerAnimator->speed : 0.f;
    size_t count = 0;
    for (auto& enemy : enemies) {
        if (!enemy) continue;
        enemy->canMove = false;
        // Slots are numbered by opponents that still exist, not by position in enemies. ResumeGame
        // counts the same way, so the speeds match as long as the same opponents exist at both
        // ends of the pause.
        if (enemiesAnimatorSpeed.size() <= count) enemiesAnimatorSpeed.resize(count + 1, 1.f);
        if (enemy->playerAnimator) {
            enemiesAnimatorSpeed[count] = enemy->playerAnimator->speed;
            enemy->playerAnimator->speed = 0.f;
        }
        Freeze(enemy->playerRigidbody.get(), true);
        ++count;
    }
    if (player) {
        player->canMove = false;
        if (player->playerAnimator) player->playerAnimator->speed = 0.f;
        Freeze(player->playerRigidbody.get(), true);
    }
}

void GameManager::ResumeGame() {
    size_t count = 0;
    for (auto& enemy : enemies) {
        if (!enemy) continue;
        enemy->canMove = true;
        if (enemy->playerAnimator && count < enemiesAnimatorSpeed.size())
            enemy->playerAnimator->speed = enemiesAnimatorSpeed[count];
        Freeze(enemy->playerRigidbody.get(), false);
        ++count;
    }
    if (player) {
        player->canMove = true;
        if (player->playerAnimator) player->playerAnimator->speed = playerAnimatorSpeed;
        Freeze(player->playerRigidbody.get(), false);
    }
    gamePaused = false;
}

void GameManager::EndGame() {
    if (menus::SoundManager::Instance) menus::SoundManager::Instance->PlayEndSound();
    if (auto* ads = coinlume::AdsManager::instance) ads->ShowAdmobInterstitial();
    // The player, its speed effect and the camera are looked up before gameEnded is set, because
    // Update fades them from then on and StopPlayer uses the player and camera after its wait.
    player = engine().FindObjectOfType<gameplay::PlayerScript>();
    main = player ? player->speedEffect : engine::Handle<engine::ParticleSystem>();
    mainCamera = engine().FindObjectOfType<gameplay::CameraControls>();
    PauseGame();
    StartCoroutine(StopPlayer());
    gameEnded = true;
    if (UIManager* ui = UIManager::Instance) ui->EnableEndWindowUI();
}

engine::Routine GameManager::StopPlayer() {
    // The controller may be destroyed during the wait. The handle lives in the coroutine, so it
    // can be tested before any member is touched.
    engine::Handle<GameManager> self(this);
    co_await engine::WaitForSeconds{kStopPlayerDelay};
    if (!self) co_return;
    if (mainCamera)
        if (auto* animator = mainCamera->gameObject().GetComponent<engine::Animator>())
            animator->SetTrigger("End Game");
    if (!player) co_return;
    player->canMove = false;
    // A kinematic body is no longer moved by forces or collisions, so the runner stays where it
    // finished.
    if (player->playerRigidbody) player->playerRigidbody->SetIsKinematic(true);
    if (player->playerAnimator) player->playerAnimator->speed = 0.f;
    if (player->confettiEffect) player->confettiEffect->Play();
    if (player->fallingConfetti) player->fallingConfetti->Play();
}

void GameManager::Update() {
    if (!gameEnded) return;
    // Both factors apply per frame, not per second: after 100 frames the smoothing is at about 37%
    // and the effect's speed at about 61% of where they began.
    if (mainCamera) mainCamera->cameraSmoothing *= kCameraSmoothingFade;
    if (main) main->main.simulationSpeed *= kSpeedEffectFade;
}

void GameManager::SelectLevel() {
    // An index past the end wraps to the first level: with 8 levels, 8 becomes 0.
    if (i < 0 || i >= static_cast<int>(levels.size())) i = 0;
    // Ends the slow motion that LevelPopupTimer sets with its invitation. The flag below also
    // keeps that timer from counting down while the level is under way.
    engine().SetTimeScale(1.f);
    isLevelSelected = true;
    failedLevel = -1;
    if (levels.empty() || !levels[static_cast<size_t>(i)]) return;
    engine::GameObject& level = *levels[static_cast<size_t>(i)];
    auto* stats = level.GetComponent<LevelStats>();
    // A replayed level starts over: without this a won level could never be won again.
    if (stats) stats->ResetProgress();
    if (player && stats && stats->playerTransform) {
        const engine::Transform& at = stats->playerTransform->transform();
        player->transform().SetPositionAndRotation(at.position(), at.rotation());
    }
    engine::Log::Info("GameManager: challenge level {} selected", i);
    level.SetActive(true);
    if (UIManager* ui = UIManager::Instance) {
        if (ui->levelSelectionPopUp) ui->levelSelectionPopUp->SetActive(false);
        // Comes after ResetProgress, so the text shows the cleared counters and not those of an
        // earlier try.
        ShowLevelHud(*ui, stats);
    }
    if (menus::SoundManager::Instance) menus::SoundManager::Instance->PlayButtonPressedSound();
}

void GameManager::ShowLevelHud(UIManager& ui, const LevelStats* stats) {
    if (ui.ShowTimer) ui.ShowTimer->SetActive(true);
    // A level without stats leaves the text as it is. With counters 2 and 5 it reads "Progress : 2
    // / 5".
    if (ui.checkPointReamaing && stats)
        ui.checkPointReamaing->text = fmt::format("Progress : {} / {}", stats->checkPointCounterRemaining,
                                                  stats->totalCheckPointCounter);
}

// Unlike SelectLevel, this neither resets the stats nor moves the player, which is what keeps the
// checkpoints and the place. It uses up failedLevel, so a second call returns false until another
// failure is recorded.
bool GameManager::ContinueFailedLevel() {
    if (failedLevel < 0 || failedLevel >= static_cast<int>(levels.size()) ||
        !levels[static_cast<size_t>(failedLevel)])
        return false;
    i = failedLevel;
    failedLevel = -1;
    isLevelSelected = true;
    engine::GameObject& level = *levels[static_cast<size_t>(i)];
    engine::Log::Info("GameManager: challenge level {} goes on", i);
    level.SetActive(true);  // its countdown starts again in full
    if (UIManager* ui = UIManager::Instance) ShowLevelHud(*ui, level.GetComponent<LevelStats>());
    return true;
}

void LightSettings::Start() {
    // Without a controller the light keeps its own intensity. Instance is set in Awake, so it must
    // have run before this Start.
    if (!GameManager::Instance) return;
    if (auto* light = gameObject().GetComponent<engine::Light>())
        light->intensity = GameManager::Instance->lightAmount;
}

}  // namespace play
