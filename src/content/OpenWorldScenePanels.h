#pragma once
// The open world's own screens on top of the level interface: the won panel ("LEVEL COMPLETE":
// next challenge or roam on), the time-up panel ("TIME IS UP": retry, revive with a video where one
// is loaded, or roam on), and the invitation's decline button and caption. They take the places
// of the rooftop end window and level-failed panel, which a challenge level never shows, and the
// race HUD's rank and progress, which the open world has not.
#include "engine/core/Engine.h"

namespace play {
class LevelPopupTimer;
}

namespace content {

struct LevelInterface;

void FitInterfaceToOpenWorld(engine::Engine& engine, LevelInterface& hud, play::LevelPopupTimer& invitation);

}  // namespace content
