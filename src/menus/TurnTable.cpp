/*
 * Scales the turn by the frame time, so frame rate doesn't matter.
 */
#include "menus/TurnTable.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace menus {

void TurnTable::Update() {
    transform().Rotate({0.f, degreesPerSecond * engine().deltaTime(), 0.f});
}

}  // namespace menus
