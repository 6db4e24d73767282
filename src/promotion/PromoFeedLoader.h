#pragma once
// The host of the feed reader: at the menu it fetches the feed document once per run (from
// --promo-feed, else the manager's AllCommonUrl) and hands it to the XMLReader on its object.
// Without an address, or when the fetch fails, the bundled catalogue stays.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace promotion {

// The feed address given on the command line; it overrides AllCommonUrl.
void SetCommandLineFeed(engine::Engine& engine, std::string url);
std::string CommandLineFeed(engine::Engine& engine);

class PromoFeedLoader : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine FetchFeed(std::string url);
};

}  // namespace promotion
