#pragma once
// The level controller: dresses the runners with character models when the scene starts, starts
// the race, freezes and unfreezes every runner for pauses and pop-ups, ends the race when the
// player reaches the finish and, in the open world, puts the player at the start of the selected
// challenge level. The in-level UI and the course's volumes call it; it owns no screen.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "sdk/ingame/InGameAds.h"

namespace engine {
class Animator;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace gameplay {
class CameraControls;
class Enemy;
class PlayerScript;
}  // namespace gameplay

namespace menus {
class ChangeAnimator;
}

namespace play {

class LevelStats;
class UIManager;

class GameManager : public engine::Component {
public:
    static constexpr float kModelAnimatorSpeed = 1.2f;
    static constexpr float kEnemyModelScale = 0.4f;
    static constexpr float kCameraSmoothingFade = 0.99f;  // per frame after the finish
    static constexpr float kSpeedEffectFade = 0.995f;
    static constexpr float kStopPlayerDelay = 1.f;  // seconds

    // The level's one controller: the first created; cleared when it is destroyed.
    inline static GameManager* Instance = nullptr;

    // --- Scene values ---
    engine::Handle<engine::GameObject> allPlayersTransform;  // its Enemy children are the opponents
    std::vector<engine::Prefab> availableModels;             // the 17 character models, roster order
    std::vector<float> enemiesAnimatorSpeed;                 // one per opponent; grown when short
    float lightAmount = 1.f;
    std::vector<engine::Handle<engine::GameObject>> levels;  // open world: LevelStats + LevelTimer each

    // --- State ---
    engine::Handle<gameplay::PlayerScript> player;
    engine::Handle<gameplay::CameraControls> mainCamera;
    std::vector<engine::Handle<gameplay::Enemy>> enemies;
    engine::Handle<engine::ParticleSystem> main;  // the player's speed effect, faded after the finish
    bool gameEnded = false;
    bool gameStarted = false;  // set once and never cleared
    bool gamePaused = false;
    engine::Handle<engine::GameObject> spawnedModel;
    float playerAnimatorSpeed = 0.f;
    engine::Handle<menus::ChangeAnimator> changeAnimatorScript;  // the player's model component
    // The character each runner wears (model indexes): the player's, and the opponents' in the order
    // of `enemies`. No two runners of a race wear the same one.
    int playerModel = -1;
    std::vector<int> enemyModels;
    int i = 0;                     // open world: the current challenge level
    bool isLevelSelected = false;  // open world: a challenge level is under way
    int failedLevel = -1;  // open world: the level whose countdown ran out last; -1 once another is selected

    // The in-game advertising SDK, handed the main camera at every level start.
    sdk::ingame::InGameAdsClient inGameAds;

    // --- Operations ---
    void SpwanPlayer(int index);
    void SelectLevel();
    // Open world: the level that ran out of time goes on where the runner stands, with its
    // checkpoints reached so far and its full time again (the revive of the time-up panel).
    // False when no level has failed since the last selection.
    bool ContinueFailedLevel();
    void StartGame();
    void PauseGame();
    void ResumeGame();
    void EndGame();
    float GetLightAmount() const { return lightAmount; }

    engine::Routine StopPlayer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Creates model `index` under `parent`; nullptr (logged) when the index has no model. A switch
    // mid-race adopts the model staged for it, if there is one.
    engine::GameObject* MakeModel(int index, engine::Transform& parent, bool switching);
    void DressPlayer(int index, bool switching);
    void DressEnemies();
    // Puts model `index` on opponent `k`, in place of the one it wears if it wears one.
    void DressEnemy(size_t k, int index);
    // A character that no runner wears, drawn from the level's random stream; -1 when every one is
    // worn (a field larger than the roster).
    int UnwornModel();
    // The models the course's character zones offer, built at the start out of the scene, so that
    // taking an offer mid-race shows a model instead of building one.
    void StageOfferedModels();
    // The challenge's countdown and checkpoint progress on the in-level UI.
    static void ShowLevelHud(UIManager& ui, const LevelStats* stats);

    struct StagedModel {
        int index;
        engine::StagedPrefab model;
    };
    std::vector<StagedModel> stagedModels_;
};

// Sets the intensity of the light on its object to the level controller's light amount.
class LightSettings : public engine::Component {
public:
    void Start() override;
};

}  // namespace play
