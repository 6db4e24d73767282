/*
 * Each time it is enabled, this looks up the level at the manager's index and formats that level's
 * LevelStats and LevelTimer values into `text`; if any piece is missing, the old text stays.
 */
#include "content/ChallengeCaption.h"

#include <fmt/format.h>

#include "engine/present/Text.h"
#include "play/GameManager.h"
#include "play/LevelStats.h"
#include "play/LevelTimer.h"

namespace content {

void ChallengeCaption::OnEnable() {
    const play::GameManager* game = play::GameManager::Instance;
    if (!text || !game || game->levels.empty()) return;
    // The level SelectLevel will start: past the last one it wraps to the first.
    size_t count = game->levels.size();
    // With 5 levels, an index of 5 or -1 gives 0, shown as challenge 1.
    size_t next = game->i >= 0 && static_cast<size_t>(game->i) < count ? static_cast<size_t>(game->i) : 0;
    const engine::GameObject* level = game->levels[next].get();
    const auto* stats = level ? level->GetComponent<play::LevelStats>() : nullptr;
    const auto* timer = level ? level->GetComponent<play::LevelTimer>() : nullptr;
    if (!stats || !timer) return;
    // Fractions are dropped: 80.9 becomes 80 and shows as 01:20.
    int seconds = static_cast<int>(timer->levelTime);
    text->text = fmt::format("Challenge {} of {}: {} checkpoints in {:02}:{:02}", next + 1, count,
                             stats->totalCheckPointCounter, seconds / 60, seconds % 60);
}

}  // namespace content
