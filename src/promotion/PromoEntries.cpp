/*
 * Picks a random promotion entry that can be shown, and opens promotion links. PromoRandom creates
 * its stream on the first call and leaves it with the engine; PickEntry draws from whichever
 * stream it is handed.
 */
#include "promotion/PromoEntries.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace promotion {
namespace {

struct PromoRandomStream : engine::EngineSystem {
    // The XOR starts this stream away from one seeded with the plain seed, while equal run seeds
    // still give equal draws.
    explicit PromoRandomStream(uint64_t seed) : random(seed ^ 0x70726f6d6f74696full) {}
    engine::Random random;
};

}  // namespace

engine::Random& PromoRandom(engine::Engine& engine) {
    if (auto* stream = engine.GetSystem<PromoRandomStream>()) return stream->random;
    auto owned = std::make_unique<PromoRandomStream>(engine.options().seed);
    engine::Random& random = owned->random;
    engine.AddSystem(std::move(owned));
    return random;
}

int PickEntry(engine::Random& random, const std::vector<engine::Sprite>& images,
              const std::vector<std::string>& links) {
    size_t paired = std::min(images.size(), links.size());
    int usable = 0;
    for (size_t i = 0; i < paired; ++i)
        if (!images[i].texture.empty() && !links[i].empty()) ++usable;
    // Returning before the draw leaves the stream unadvanced when nothing qualifies.
    if (usable == 0) return -1;
    // Draws among the usable entries only, then walks to the chosen one. If entries 0, 2 and 3 are
    // usable, a draw of 1 returns index 2: nth drops only at usable entries, as the && stops
    // before it at others.
    int nth = random.Range(0, usable);
    for (size_t i = 0; i < paired; ++i)
        if (!images[i].texture.empty() && !links[i].empty() && nth-- == 0) return static_cast<int>(i);
    return -1;
}

bool OpenPromoLink(const std::string& link) {
    if (link.empty()) {
        engine::Log::Warning("promotion: no link to open");
        return false;
    }
    // The engine's opener applies the scheme rule and logs a refusal.
    return engine::Engine::Current().application().OpenURL(link);
}

}  // namespace promotion
