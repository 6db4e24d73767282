/*
 * Finds the game's assets folder and fills the manager's three promotion sets from the images in
 * it. One table of games drives all three: each game adds an entry to each set, in table order,
 * with a file name built from the game's stem and the set's suffix. The icon set is announced only
 * after all three are filled.
 */
#include "promotion/BundledCatalogue.h"

#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "promotion/AdManager.h"
#include "promotion/PromoDownloader.h"

namespace promotion {
namespace {

struct BundledGame {
    const char* file;  // assets/promo/<file>_portrait.png, _icon.png, _landscape.png
    const char* link;
};

constexpr std::array kGames = {
    BundledGame{"skydash", "market://details?id=com.Morvalen.SkyDash"},
    BundledGame{"tilecity", "market://details?id=com.Morvalen.TileCity"},
    BundledGame{"neondrift", "market://details?id=com.Morvalen.NeonDrift"},
};

}  // namespace

// With the program at /a/build/bin/game, /a/build/bin/assets is tried first, then /a/assets. A
// folder counts only if it holds promo, and a test that fails with an error counts as a miss
// instead of throwing.
std::string AssetDirectory() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        for (const fs::path& candidate : {exe.parent_path() / "assets", exe.parent_path() / "../../assets"})
            if (fs::is_directory(candidate / "promo", ec))
                return fs::weakly_canonical(candidate, ec).string();
#ifdef PARKOUR_SOURCE_ASSETS
    if (fs::is_directory(fs::path(PARKOUR_SOURCE_ASSETS) / "promo", ec)) return PARKOUR_SOURCE_ASSETS;
#endif
    return {};
}

void FillBundledCatalogue(engine::Engine& engine, AdManager& manager) {
    std::string dir = AssetDirectory();
    if (dir.empty()) engine::Log::Warning("promotion: no assets folder; the bundled catalogue has no images");
    PromoDownloader& downloader = PromoDownloader::Of(engine);
    struct Target {
        const char* suffix;
        std::vector<std::string>& imageLinks;
        std::vector<std::string>& targetLinks;
        std::vector<engine::Sprite>& images;
    };
    Target targets[] = {
        {"portrait", manager.MgImgLinkList, manager.MgLinkToList, manager.MgImgList},
        {"icon", manager.IconLinkList, manager.IconToList, manager.Iconlist},
        {"landscape", manager.LandLinkList, manager.LandToList, manager.LandList},
    };
    for (Target& t : targets) {
        t.imageLinks.clear();
        t.targetLinks.clear();
        t.images.clear();
        for (const BundledGame& game : kGames) {
            std::string path = fmt::format("{}/promo/{}_{}.png", dir, game.file, t.suffix);
            DownloadResult image = dir.empty()
                                       ? DownloadResult{}
                                       : LoadImageFile(path, downloader.limits, &downloader.imageBudget);
            // Without a folder the warning above already covers all nine images, so only single
            // failures are logged here.
            if (!dir.empty() && !image.ok)
                engine::Log::Warning("promotion: bundled image {}: {}", path, image.error);
            // The three lists grow together even when the image failed; skipping one push would
            // pair every later image with another game's link.
            t.imageLinks.push_back("file://" + path);
            t.targetLinks.emplace_back(game.link);
            t.images.push_back(image.ok ? downloader.AddTexture(std::move(image.pixels)) : engine::Sprite{});
        }
    }
    manager.IconLoaded = true;
    ++manager.iconSetVersion;
}

}  // namespace promotion
