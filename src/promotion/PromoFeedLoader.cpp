#include "promotion/PromoFeedLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "promotion/AdManager.h"
#include "promotion/PromoDownloader.h"
#include "promotion/XMLReader.h"

namespace promotion {
namespace {

struct CommandLineFeedSetting : engine::EngineSystem {
    std::string url;
};

bool IsFileUrl(const std::string& url) {
    return url.size() >= 7 && (url.compare(0, 7, "file://") == 0 || url.compare(0, 7, "FILE://") == 0);
}

}  // namespace

void SetCommandLineFeed(engine::Engine& engine, std::string url) {
    auto* setting = engine.GetSystem<CommandLineFeedSetting>();
    if (!setting) {
        auto owned = std::make_unique<CommandLineFeedSetting>();
        setting = owned.get();
        engine.AddSystem(std::move(owned));
    }
    setting->url = std::move(url);
}

std::string CommandLineFeed(engine::Engine& engine) {
    auto* setting = engine.GetSystem<CommandLineFeedSetting>();
    return setting ? setting->url : std::string();
}

void PromoFeedLoader::Start() {
    AdManager* manager = AdManager::instance;
    if (!manager || manager->feedRequested) return;
    std::string url = CommandLineFeed(engine());
    if (url.empty()) url = manager->AllCommonUrl;
    if (url.empty()) return;
    manager->feedRequested = true;
    StartCoroutine(FetchFeed(std::move(url)));
}

engine::Routine PromoFeedLoader::FetchFeed(std::string url) {
    engine::Log::Info("promotion: fetching the feed {}", url);
    // The address is the game's own (its setting or its command line), so a file URL is allowed;
    // the feed's image links are trusted with file URLs only when the feed itself is a file.
    auto download = PromoDownloader::Of(engine()).Request(url, DownloadKind::Feed, /*allowFile=*/true);
    // The frame owns the download; the condition only points at it (g++ 12 releases a shared
    // pointer copied into a co_await temporary twice).
    const Download* pending = download.get();
    co_await engine::WaitUntil{[pending] { return pending->done(); }};
    const DownloadResult& result = download->result();
    if (!result.ok) {
        engine::Log::Warning("promotion: the feed {} was not fetched ({}); the bundled catalogue stays", url,
                             result.error);
        co_return;
    }
    auto* reader = gameObject().GetComponent<XMLReader>();
    if (!reader) {
        engine::Log::Warning("promotion: no feed reader next to the feed loader");
        co_return;
    }
    reader->ReadFeed(result.body, url, IsFileUrl(url));
}

}  // namespace promotion
