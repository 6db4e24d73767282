// The promotion feed is whatever a server sends: any document either fills the three catalogue sets
// within their rules (at most ten entries each, links paired by position) or is refused with the
// catalogue left as it was. Image links point nowhere reachable (file links refused), so the
// download chains end at once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "promotion/AdManager.h"
#include "promotion/XMLReader.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

void CheckSet(const std::vector<std::string>& images, const std::vector<std::string>& targets) {
    Require(images.size() <= 10);
    Require(targets.size() <= images.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    engine::Engine e;
    e.application().OverrideReachability(engine::NetworkReachability::NotReachable);
    auto& object = e.CreateObject("AdManager");
    auto& manager = object.AddComponent<promotion::AdManager>();
    auto& reader = object.AddComponent<promotion::XMLReader>();
    e.Tick();
    const auto before = manager.MgImgLinkList;
    bool read = reader.ReadFeed(std::string_view(reinterpret_cast<const char*>(data), size),
                                "file:///nonexistent/feed.xml", /*fileLinksAllowed=*/false);
    if (!read) Require(manager.MgImgLinkList == before);
    CheckSet(manager.MgImgLinkList, manager.MgLinkToList);
    CheckSet(manager.IconLinkList, manager.IconToList);
    CheckSet(manager.LandLinkList, manager.LandToList);
    for (int i = 0; i < 3; ++i) e.Tick();
    return 0;
}
