#pragma once
// Builders that put the promotion surfaces into a scene. The menu calls them on its home screen;
// the "promo" scene shows them on their own.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace promotion {

class AdManager;

// The run's promotion manager: the live one, or a new one (surviving scene loads) holding the
// bundled catalogue.
AdManager& EnsureAdManager(engine::Engine& engine);

// The name of the whole list of games that the more-games panel's SEE ALL opens.
inline constexpr const char* kMoreGamesListName = "MoreGamesList";

// Fills `parent` (an empty UI rectangle such as the menu's "MoreGamesPanel") with the more-games
// panel (three games and SEE ALL, which opens the whole list on a canvas of its own), and adds
// what the panel needs: the big promotion panel on a canvas of its own above the menu (once per
// scene), and the feed loader that replaces the bundled catalogue when a feed is set (once per
// run).
engine::GameObject& BuildMoreGamesPanel(engine::Engine& engine, engine::Transform& parent);

// A promoted game's icon button under a UI parent (anchored and sized in the parent's units).
engine::GameObject& BuildInGameIcon(engine::Engine& engine, engine::Transform& parent, engine::Vec2 anchor,
                                    engine::Vec2 position, float size);

// The "promo" scene: a stand-in menu screen with the panel and an in-game icon.
void BuildPromoScene(engine::Engine& engine);

}  // namespace promotion
