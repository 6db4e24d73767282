#pragma once
// What every promotion surface shares: drawing a random entry of a set, and opening a link.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/present/Sprite.h"

namespace promotion {

// A random entry among those that have both an image and a target link: with more images than
// links (or images that failed to download) an index past either list is never drawn. -1 when
// no entry qualifies.
// The promotion surfaces' own random stream, seeded from the run's seed. Apart from the game's,
// so that when a downloaded set arrives (which depends on a server) never shifts what the game
// draws next.
engine::Random& PromoRandom(engine::Engine& engine);

int PickEntry(engine::Random& random, const std::vector<engine::Sprite>& images,
              const std::vector<std::string>& links);

// Opens a promoted game's link through the engine: http, https and store links only, without a
// shell. Anything else is refused with a log line and false.
bool OpenPromoLink(const std::string& link);

}  // namespace promotion
