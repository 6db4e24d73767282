/*
 * Turns the feed text into the promotion manager's link lists and then fills the image lists
 * beside them. ReadFeed checks and parses the text, replaces the stored document and runs ReadSet
 * for the portrait, icon and landscape sets in turn. ReadSet fills a set's lists and starts its
 * chain at position 0; from there DownloadEntry stores one image and calls StartChain for the
 * next, until SetComplete announces the set. The lists belong to AdManager and can change during a
 * wait, so they are looked up afresh, and generation_ tells a waiting chain that a newer feed has
 * replaced its own.
 */
#include "promotion/XMLReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "promotion/AdManager.h"
#include "promotion/MenuAdPage.h"
#include "promotion/PromoDownloader.h"

namespace promotion {
namespace {

constexpr int kMaxEntries = 10;
constexpr int kMaxDepth = 32;
// A portrait entry whose target link contains this text is taken out by RemoveCurrentApplink; the
// match is case-sensitive.
constexpr std::string_view kOwnGame = "com.Morvalen.Tindrop";

struct SetNames {
    const char* element;
    const char* imagePrefix;
    const char* targetPrefix;
};

// Indexed by the numeric value of Set, so the rows must stay in the order Portrait, Icon,
// Landscape.
constexpr SetNames kNames[] = {
    {"moregames", "mgImgLink", "mgLinkto"},
    {"iconpromo", "iconimg", "iconLinkto"},
    {"landscapepromo", "landscImgLink", "landLinkto"},
};

// The depth of the element tree, walked without recursion (a hostile document may nest deeply).
int DepthOf(const pugi::xml_node& root) {
    // Depth counts from the root's children as 1, and text counts as a node too: <a><b>x</b></a>
    // gives 3. An empty root gives 0.
    int depth = 0, deepest = 0;
    pugi::xml_node node = root.first_child();
    if (node) depth = 1;
    while (node) {
        deepest = std::max(deepest, depth);
        // Stopping at the first node past the limit bounds the work; the caller only needs to know
        // that the limit was passed, not the full depth.
        if (deepest > kMaxDepth) return deepest;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // At a leaf with no sibling left, climb until an ancestor has one. Reaching the root on
        // the way up means that the whole tree has been visited.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == root) return deepest;
        }
        if (node) node = node.next_sibling();
    }
    return deepest;
}

// Whether the element numbers an entry of this prefix above the ten that are read.
bool HasEntriesBeyondTen(const pugi::xml_node& element, std::string_view prefix) {
    for (const pugi::xml_attribute& a : element.attributes()) {
        std::string_view name = a.name();
        // A name equal to the bare prefix has no number and is skipped along with the names of
        // other prefixes.
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        std::string_view digits = name.substr(prefix.size());
        int number = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // A number too large for an int is certainly above ten. Otherwise the whole rest of the
        // name must be a number: with the prefix "iconimg", "iconimg11" counts, while "iconimg10"
        // and "iconimg11b" do not.
        if (ec == std::errc::result_out_of_range) return true;
        if (ec == std::errc() && end == digits.data() + digits.size() && number > kMaxEntries) return true;
    }
    return false;
}

}  // namespace

// The result holds references into the manager, so it is valid only while the manager lives and
// must not be kept across a wait.
XMLReader::Lists XMLReader::ListsOf(AdManager& m, Set set) {
    switch (set) {
        case Set::Portrait:
            return {m.MgImgLinkList, m.MgLinkToList, m.MgImgList};
        case Set::Icon:
            return {m.IconLinkList, m.IconToList, m.Iconlist};
        case Set::Landscape:
            break;
    }
    return {m.LandLinkList, m.LandToList, m.LandList};
}

int& XMLReader::NextIndexOf(Set set) {
    switch (set) {
        case Set::Portrait:
            return NextMGIndex;
        case Set::Icon:
            return NextIConIndex;
        case Set::Landscape:
            break;
    }
    return NextLandIndex;
}

engine::Routine XMLReader::LoadAllCommonXML() {
    co_await engine::NextFrame{};
}

bool XMLReader::ReadFeed(std::string_view text, std::string baseUrl, bool fileLinksAllowed) {
    // The size is checked before parsing, so an oversized feed costs no parsing time or tree
    // memory.
    size_t cap = PromoDownloader::Of(engine()).limits.maxFeedBytes;
    if (text.size() > cap) {
        engine::Log::Warning("promotion: the feed has {} bytes, more than {}; not read", text.size(), cap);
        return false;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed) {
        engine::Log::Warning("promotion: the feed is not an XML document ({} at byte {}); not read",
                             parsed.description(), parsed.offset);
        return false;
    }
    if (!document.document_element()) {
        engine::Log::Warning("promotion: the feed has no root element; not read");
        return false;
    }
    if (DepthOf(document) > kMaxDepth) {
        engine::Log::Warning("promotion: the feed nests elements deeper than {}; not read", kMaxDepth);
        return false;
    }
    // Members change only from here on, after every check has passed, so a refused feed leaves the
    // previous one working. reset copies the tree, and MainNode must come from document_ because
    // the local document is destroyed on return.
    document_.reset(document);
    baseUrl_ = std::move(baseUrl);
    fileLinksAllowed_ = fileLinksAllowed;
    // Must come before the readers start their chains, since each new chain takes the current
    // number with it and older ones compare theirs after their wait.
    ++generation_;
    MainNode = document_.document_element();
    ReadAllCommonXmlDataPortrail();
    ReadAllCommonXmlDataCion();
    ReadAllCommonXmlDataLandscape();
    return true;
}

void XMLReader::ReadAllCommonXmlDataPortrail() {
    engine::Log::Info("---------- ReadingXmlData ------------");
    ReadSet(Set::Portrait);
}

void XMLReader::ReadAllCommonXmlDataCion() {
    engine::Log::Info("---------- ReadingXmlData ------------");
    ReadSet(Set::Icon);
}

void XMLReader::ReadAllCommonXmlDataLandscape() {
    engine::Log::Error("---------- ReadingXmlData ------------");
    ReadSet(Set::Landscape);
}

void XMLReader::ReadSet(Set set) {
    const SetNames& names = kNames[static_cast<int>(set)];
    pugi::xml_node element = MainNode.child(names.element);
    if (set == Set::Icon)
        IconGameNode = element;
    else
        MoreGamesNode = element;
    // A feed without this element leaves the set's existing lists as they are; they are cleared
    // only further down.
    if (!element) return;
    AdManager* manager = AdManager::instance;
    if (!manager) {
        engine::Log::Warning("promotion: no promotion manager to hold the feed's {}", names.element);
        return;
    }
    if (HasEntriesBeyondTen(element, names.imagePrefix) || HasEntriesBeyondTen(element, names.targetPrefix))
        engine::Log::Warning("promotion: the feed's {} numbers entries beyond {}; those are not read",
                             names.element, kMaxEntries);
    Lists lists = ListsOf(*manager, set);
    lists.imageLinks.clear();
    // Gaps in the numbering close up: image links 1, 2 and 4 land at positions 0, 1 and 2. An
    // attribute that is present but empty still takes a position.
    for (int i = 1; i <= kMaxEntries; ++i)
        if (pugi::xml_attribute a = element.attribute(fmt::format("{}{}", names.imagePrefix, i).c_str()))
            lists.imageLinks.emplace_back(a.value());
    lists.targetLinks.clear();
    int count = static_cast<int>(lists.imageLinks.size());
    for (int i = 1; i <= count; ++i)
        if (pugi::xml_attribute a = element.attribute(fmt::format("{}{}", names.targetPrefix, i).c_str()))
            lists.targetLinks.emplace_back(a.value());
    // One empty sprite per image link lets the downloads write by index. An empty texture also
    // marks an entry as not loaded, which IsFoundLink relies on.
    lists.images.assign(lists.imageLinks.size(), engine::Sprite{});
    if (!lists.imageLinks.empty()) StartChain(set, 0);
}

void XMLReader::StartChain(Set set, int Index) {
    AdManager* manager = AdManager::instance;
    if (!manager) return;
    Lists lists = ListsOf(*manager, set);
    // Starting past the end does nothing, and SetComplete is not called for it.
    if (Index < 0 || static_cast<size_t>(Index) >= lists.imageLinks.size()) return;
    // The link is copied because the routine can outlast the list it came from.
    std::string url = lists.imageLinks[static_cast<size_t>(Index)];
    switch (set) {
        case Set::Portrait:
            StartCoroutine(Downloadportrait(std::move(url), Index));
            break;
        case Set::Icon:
            StartCoroutine(DownloadiConImg(std::move(url), Index));
            break;
        case Set::Landscape:
            StartCoroutine(Downloadlandscape(std::move(url), Index));
            break;
    }
}

// This wrapper is not a coroutine itself: it reads generation_ at the moment of the call, which
// ties the download to the feed that started it. The icon and landscape wrappers do the same.
engine::Routine XMLReader::Downloadportrait(std::string url, int Index) {
    return DownloadEntry(Set::Portrait, std::move(url), Index, generation_);
}

engine::Routine XMLReader::DownloadiConImg(std::string url, int Index) {
    return DownloadEntry(Set::Icon, std::move(url), Index, generation_);
}

engine::Routine XMLReader::Downloadlandscape(std::string url, int Index) {
    return DownloadEntry(Set::Landscape, std::move(url), Index, generation_);
}

engine::Routine XMLReader::DownloadEntry(Set set, std::string url, int Index, unsigned generation) {
    // The routine belongs to this reader and stops with it; the manager is looked up after every
    // wait, and the lists are re-checked since other code may have changed them meanwhile.
    const char* setName = kNames[static_cast<int>(set)].element;
    // Advanced before any wait, so the end of this routine can read the next position from the
    // set's counter.
    NextIndexOf(set) = Index + 1;
    AdManager* manager = AdManager::instance;
    if (!manager) co_return;
    int found = IsFoundLink(set, Index);
    // Both indexes are in range here, because IsFoundLink returns a match only when both lie
    // within the links and the images. This path has no wait, so the lists cannot change in
    // between.
    if (found >= 0) {
        Lists lists = ListsOf(*manager, set);
        lists.images[static_cast<size_t>(Index)] = lists.images[static_cast<size_t>(found)];
    } else {
        PromoDownloader& downloader = PromoDownloader::Of(engine());
        std::string resolved = ResolveLink(baseUrl_, url);
        auto download = downloader.Request(resolved, DownloadKind::Image, fileLinksAllowed_);
        // The frame owns the download; the condition only points at it (g++ 12 releases a shared
        // pointer copied into a co_await temporary twice).
        const Download* pending = download.get();
        co_await engine::WaitUntil{[pending] { return pending->done(); }};
        // A newer feed has refilled the lists and started its own chains; going on would put an
        // old image at a new entry's position and run a second chain over the set.
        if (generation != generation_) co_return;
        manager = AdManager::instance;
        if (!manager) co_return;
        Lists lists = ListsOf(*manager, set);
        DownloadResult& result = download->result();
        engine::Sprite sprite;
        // A failed download leaves the sprite empty and the chain moves on, so one bad link does
        // not hold up the entries after it.
        if (result.ok)
            sprite = downloader.AddTexture(std::move(result.pixels));
        else
            engine::Log::Warning("promotion: {} entry {} has no image ({}): {}", setName, Index + 1, resolved,
                                 result.error);
        if (static_cast<size_t>(Index) < lists.images.size())
            lists.images[static_cast<size_t>(Index)] = sprite;
    }
    Lists lists = ListsOf(*manager, set);
    int next = NextIndexOf(set);
    // The number of target links sets the end of the chain. With three of them, positions 0, 1 and
    // 2 are processed, and then next is 3 and the set is complete, whether or not every image
    // loaded.
    if (next < static_cast<int>(lists.targetLinks.size()))
        StartChain(set, next);
    else
        SetComplete(set);
}

void XMLReader::SetComplete(Set set) {
    switch (set) {
        case Set::Portrait:
            if (MenuAdPage::instance) {
                StartCoroutine(MenuAdPage::instance->LoadImg());
                MenuAdPage::instance->portraitloaded = true;
            }
            // Runs even when there is no menu page, since the removal works on the manager's lists
            // alone.
            StartCoroutine(RemoveCurrentApplink());
            break;
        case Set::Icon:
            if (AdManager::instance) {
                AdManager::instance->IconLoaded = true;
                // The version rises with every completed icon set, so a later set can be told
                // apart even though IconLoaded is already true.
                ++AdManager::instance->iconSetVersion;
            }
            break;
        case Set::Landscape:
            if (MenuAdPage::instance) {
                StartCoroutine(MenuAdPage::instance->Loadland());
                MenuAdPage::instance->LandscapeLoaded = true;
            }
            break;
    }
}

int XMLReader::IsFoundMGLink(int Index) {
    return IsFoundLink(Set::Portrait, Index);
}

int XMLReader::IsFoundicLink(int Index) {
    return IsFoundLink(Set::Icon, Index);
}

int XMLReader::IsFoundlaLink(int Index) {
    return IsFoundLink(Set::Landscape, Index);
}

// Finds another position with the same link and a loaded image, or -1. Entries that failed or are
// still waiting have an empty texture and do not match, so a repeated link is requested again
// after a failure.
int XMLReader::IsFoundLink(Set set, int Index) {
    AdManager* manager = AdManager::instance;
    if (!manager) return -1;
    Lists lists = ListsOf(*manager, set);
    size_t n = std::min(lists.imageLinks.size(), lists.images.size());
    if (Index < 0 || static_cast<size_t>(Index) >= n) return -1;
    const std::string& link = lists.imageLinks[static_cast<size_t>(Index)];
    for (size_t j = 0; j < n; ++j)
        if (static_cast<int>(j) != Index && lists.imageLinks[j] == link && !lists.images[j].texture.empty())
            return static_cast<int>(j);
    return -1;
}

engine::Routine XMLReader::RemoveCurrentApplink() {
    // The manager is fetched only after the wait, because it may have gone during those five
    // seconds.
    co_await engine::WaitForSeconds{5.f};
    AdManager* manager = AdManager::instance;
    if (!manager) co_return;
    auto& links = manager->MgLinkToList;
    auto& imageLinks = manager->MgImgLinkList;
    auto& images = manager->MgImgList;
    // Removing an entry moves the next one into its place, so the index only moves on a keep.
    for (size_t i = 0; i < links.size();) {
        engine::Log::Info("+++++++++++++++++++++++");
        engine::Log::Info("checking");
        if (links[i].find(kOwnGame) == std::string::npos) {
            ++i;
            continue;
        }
        links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
        // The same position is removed from all three lists to keep link, image link and image
        // paired. Each list has its own bounds check, since their lengths can differ.
        if (i < imageLinks.size()) imageLinks.erase(imageLinks.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < images.size()) images.erase(images.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace promotion
