/*
 * Turns the race position that EndFlag writes into text, and picks the name and text target by the
 * runner's tag when the scene starts.
 */
#include "play/DistanceMeter.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/present/Text.h"
#include "play/UIManager.h"

namespace play {

std::string DistanceMeter::Ordinal(int position) {
    switch (position) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            return position > 3 ? fmt::format("{}th", position) : std::string();
    }
}

void DistanceMeter::Start() {
    if (gameObject().CompareTag("Enemy") && playerName && !playerNames.empty())
        playerName->text = playerNames[static_cast<size_t>(
            engine().random().Range(0, static_cast<int>(playerNames.size())))];
    // Only the player's meter is pointed at the shared UI text; other runners keep their scene
    // value.
    if (gameObject().CompareTag("Player") && UIManager::Instance && UIManager::Instance->playerPos)
        playerPos = UIManager::Instance->playerPos;
}

void DistanceMeter::Update() {
    // Positions start at 1 and shown_ at 0, so the first valid position gets written.
    if (!playerPos || positionInRace <= 0 || positionInRace == shown_) return;
    playerPos->text = Ordinal(positionInRace);
    shown_ = positionInRace;
}

}  // namespace play
