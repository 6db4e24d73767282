#include "content/FieldRunOn.h"

#include "engine/core/Log.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "play/EndFlag.h"
#include "play/GameManager.h"

namespace content {

FieldResult RunFieldHome(engine::Engine& e, double seconds) {
    FieldResult result;
    play::GameManager* game = play::GameManager::Instance;
    auto* flag = e.FindObjectOfType<play::EndFlag>(/*includeInactive=*/true);
    if (!game || !flag) {
        engine::Log::Error("field run-on: the scene has no level controller or no finish flag");
        return result;
    }
    result.opponents = static_cast<int>(game->enemies.size());
    result.finishedBefore = flag->startPos;
    float flagZ = flag->transform().position().z;
    // Resumed as a race in play, so that airborne opponents still steer; the player stays put.
    game->ResumeGame();
    game->gameEnded = false;
    if (game->player) game->player->canMove = false;
    const double from = e.time();
    double until = from + seconds;
    int running = 0;
    do {
        e.Tick();
        running = 0;
        for (auto& enemy : game->enemies) {
            if (!enemy || !enemy->gameObject().activeInHierarchy()) continue;
            if (enemy->transform().position().z >= flagZ) {
                if (result.finishedAfter++ == 0) result.firstAfterSeconds = e.time() - from;
                enemy->gameObject().SetActive(false);
                continue;
            }
            ++running;
        }
    } while (running > 0 && e.time() < until);
    e.Tick();  // one more frame, so that whatever watches the field sees the last arrival
    return result;
}

}  // namespace content
