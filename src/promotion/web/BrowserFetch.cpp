// The promotion downloads in the browser: the page's own fetch machinery (a synchronous request
// from the downloader's worker thread, which a Web Worker may make) in place of libcurl, and the
// page's URL parser for links. The browser follows redirects itself and never leaves http(s); a
// response is measured against the size cap once it has arrived.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>
#include <fmt/format.h>

#include <cstring>
#include <fstream>

#include "promotion/PromoDownloader.h"

namespace promotion {
namespace {

DownloadResult Failure(std::string why) {
    DownloadResult r;
    r.error = std::move(why);
    return r;
}

// Resolves link against base with the page's URL parser into out; false if it cannot.
// clang-format off
EM_JS(int, ResolveWithPage, (const char* base, const char* link, char* out, int capacity), {
    try {
        var joined = new URL(UTF8ToString(link), UTF8ToString(base)).href;
        if (lengthBytesUTF8(joined) + 1 > capacity) return 0;
        stringToUTF8(joined, out, capacity);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Node (the headless runs) has no XMLHttpRequest for emscripten's fetch to use.
// clang-format off
EM_JS(int, PageCanFetch, (), { return typeof XMLHttpRequest != 'undefined' ? 1 : 0; });
// clang-format on

DownloadResult ReadFileUrl(const std::string& url, size_t cap) {
    std::string path = url.substr(std::strlen("file://"));
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Failure(fmt::format("cannot open {}", path));
    auto size = static_cast<long long>(in.tellg());
    if (size < 0 || static_cast<size_t>(size) > cap) return Failure(fmt::format("larger than {} bytes", cap));
    DownloadResult r;
    r.body.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(r.body.data(), size)) return Failure(fmt::format("cannot read {}", path));
    r.ok = true;
    return r;
}

DownloadResult FetchFromWeb(const std::string& url, size_t cap, const DownloadLimits& limits) {
    if (emscripten_is_main_browser_thread())
        return Failure("the page's main thread cannot wait for a download");
    if (!PageCanFetch()) return Failure("no network requests in this runtime");
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes =
        EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(limits.totalTimeoutMs);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) return Failure("the request could not be made");
    DownloadResult r;
    if (fetch->status == 0) {
        r.error = "no response (network error, timeout or refused by the browser)";
    } else if (fetch->status < 200 || fetch->status >= 300) {
        r.error = fmt::format("HTTP {}", fetch->status);
    } else if (fetch->numBytes > cap) {
        r.error = fmt::format("larger than {} bytes", cap);
    } else {
        r.ok = true;
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    return r;
}

}  // namespace

std::string ResolveLink(const std::string& base, const std::string& link) {
    if (link.empty() || link.find("://") != std::string::npos || base.empty()) return link;
    char joined[2048];
    return ResolveWithPage(base.c_str(), link.c_str(), joined, sizeof joined) ? std::string(joined) : link;
}

DownloadResult Fetch(const std::string& url, DownloadKind kind, bool allowFile, const DownloadLimits& limits,
                     const std::atomic<bool>* /*cancel: a synchronous request ends by its timeout*/,
                     PromoImageBudget* budget) {
    if (!IsDownloadableUrl(url, allowFile))
        return Failure(allowFile ? "only http, https and file URLs are fetched"
                                 : "only http and https URLs are fetched");
    size_t cap = kind == DownloadKind::Feed ? limits.maxFeedBytes : limits.maxImageBytes;
    // File URLs name the game's own files, packed into its virtual file system.
    bool file = url.compare(0, 7, "file://") == 0 || url.compare(0, 7, "FILE://") == 0;
    DownloadResult r = file ? ReadFileUrl(url, cap) : FetchFromWeb(url, cap, limits);
    if (!r.ok || kind == DownloadKind::Feed) return r;
    return DecodeImage(r.body, limits, budget);
}

}  // namespace promotion
