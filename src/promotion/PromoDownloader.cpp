/*
 * Fetches feeds and images through libcurl, decodes images to RGBA and hands the results to the
 * main thread. Request queues a job on the file lane or the web lane, whose worker runs Fetch, and
 * Fetch passes image bodies on to DecodeImage. The worker writes the result and then sets
 * finished_; FrameEnd turns that into done_ for the game. A lane's mutex guards its queue and busy
 * flag, while inFlight_ belongs to the main thread alone.
 */
#include "promotion/PromoDownloader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#ifndef __EMSCRIPTEN__
#include "promotion/CurlLibrary.h"
#endif
#include "promotion/ImageDecoder.h"

namespace promotion {
namespace {

// Only text is folded, so prefix has to be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

#ifndef __EMSCRIPTEN__
// curl_global_init is not safe to race with other threads: the first downloader does it on the
// main thread before its worker exists.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What curl's callbacks share during one request. It lives on Fetch's stack and is reached by raw
// pointer, so it has to outlast Perform.
struct Transfer {
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Counts the bytes that really arrive, since a server need not announce a length for
// CURLOPT_MAXFILESIZE_LARGE to check. A body of exactly cap bytes still passes. The tooLarge flag
// lets Fetch tell this abort from other write errors.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t.body.size() + n > t.cap) {
        t.tooLarge = true;
        return 0;  // aborts the transfer
    }
    t.body.append(data, n);
    return n;
}

// A non-zero return makes curl abort the transfer. Relaxed order is enough, as no other data is
// read on the strength of the flag.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    return t.cancel && t.cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// curl_easy_perform, but through a multi handle polled every kCancelPollMs, so that a request to a
// server that never answers ends as soon as the engine stops (the easy interface looks at its
// progress callback only about once a second while nothing arrives).
constexpr int kCancelPollMs = 50;

CURLcode Perform(CURL* curl, const std::atomic<bool>* cancel) {
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    CURLcode code = CURLE_OK;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    for (int running = 1;;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            int left = 0;
            // curl_multi_perform reports only on the multi handle itself. The transfer's own
            // result comes as a DONE message; without reading it, a failed request would return
            // CURLE_OK.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) code = msg->data.result;
            break;
        }
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early on socket activity, so the interval bounds the delay of a cancel without
        // slowing a busy transfer.
        curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr);
    }
    // The easy handle is detached but not freed here: Fetch still reads the response code from it
    // and then cleans it up.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
}
#endif

bool IsFileUrl(std::string_view url) {
    return StartsWithNoCase(url, "file://");
}

DownloadResult Failure(std::string why) {
    DownloadResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

bool IsDownloadableUrl(std::string_view url, bool allowFile) {
    // Refuses spaces and control characters anywhere in the URL. The cast matters where char is
    // signed: bytes from 0x80 up would be negative there and be refused too.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) return true;
    return allowFile && StartsWithNoCase(url, "file://");
}

// The browser build resolves links and fetches through the page (promotion/web/BrowserFetch.cpp).
#ifndef __EMSCRIPTEN__
std::string ResolveLink(const std::string& base, const std::string& link) {
    if (link.empty() || link.find("://") != std::string::npos || base.empty()) return link;
    CURLU* u = curl_url();
    std::string out = link;
    // Setting a relative link on a handle that already holds a full URL makes curl join the two:
    // "icons/a.png" on a base with the path /x/feed.xml gives /x/icons/a.png. As out starts as the
    // link, a failure at any step returns it unchanged.
    if (u && curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, link.c_str(), 0) == CURLUE_OK) {
        char* joined = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &joined, 0) == CURLUE_OK && joined) out = joined;
        curl_free(joined);
    }
    curl_url_cleanup(u);
    return out;
}
#endif

DownloadResult DecodeImage(std::string_view bytes, const DownloadLimits& limits, PromoImageBudget* budget) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    image::Header header;
    std::string failure;
    if (!image::ReadHeader(data, bytes.size(), header, failure))
        return Failure(fmt::format("not a usable PNG or JPEG image ({})", failure));
    // The header is checked before decoding: a small file may claim an enormous picture.
    const int width = header.width, height = header.height;
    // The product is taken in long long so that two large sides cannot overflow an int. With the
    // default limits 1024x1024 just passes, and 1025x1 fails on its side.
    if (width <= 0 || height <= 0 || width > limits.maxImageSide || height > limits.maxImageSide ||
        static_cast<long long>(width) * height > limits.maxImagePixels)
        return Failure(fmt::format("{}x{} pixels is more than an image may have", width, height));
    // Four bytes per pixel, so a 1024x1024 image reserves 4,194,304 bytes of the budget, however
    // small its file is.
    const size_t row = static_cast<size_t>(width) * 4;
    if (budget && !budget->Reserve(row * static_cast<size_t>(height)))
        return Failure(fmt::format("the images' memory budget of {} MB is spent", budget->total() >> 20));
    std::vector<unsigned char> pixels;
    if (!image::DecodeRgba(data, bytes.size(), header, pixels, failure))
        return Failure(fmt::format("undecodable image ({})", failure));
    DownloadResult r;
    r.ok = true;
    r.pixels.width = width;
    r.pixels.height = height;
    r.pixels.repeat = false;
    // The copy below mirrors whole rows: with a height of 3, source row 0 lands in row 2, row 1
    // stays and row 2 lands in row 0.
    r.pixels.rgba.resize(pixels.size());
    // The decoders give rows top-down; textures keep them bottom-up.
    for (int y = 0; y < height; ++y)
        std::memcpy(&r.pixels.rgba[static_cast<size_t>(height - 1 - y) * row],
                    &pixels[static_cast<size_t>(y) * row], row);
    return r;
}

DownloadResult LoadImageFile(const std::string& path, const DownloadLimits& limits,
                             PromoImageBudget* budget) {
    // Opening at the end lets tellg give the size, which is checked before a buffer of that size
    // is allocated; reading then needs the seek back to 0.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Failure(fmt::format("cannot open {}", path));
    auto size = static_cast<long long>(in.tellg());
    if (size < 0 || static_cast<size_t>(size) > limits.maxImageBytes)
        return Failure(fmt::format("{} is larger than {} bytes", path, limits.maxImageBytes));
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return Failure(fmt::format("cannot read {}", path));
    return DecodeImage(bytes, limits, budget);
}

#ifndef __EMSCRIPTEN__
// Blocks the calling thread until the transfer ends, fails, times out or is cancelled. A cancel
// comes back as an ordinary failed result.
DownloadResult Fetch(const std::string& url, DownloadKind kind, bool allowFile, const DownloadLimits& limits,
                     const std::atomic<bool>* cancel, PromoImageBudget* budget) {
    if (!IsDownloadableUrl(url, allowFile))
        return Failure(allowFile ? "only http, https and file URLs are fetched"
                                 : "only http and https URLs are fetched");
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return Failure("no transfer handle");
    Transfer t;
    t.cap = kind == DownloadKind::Feed ? limits.maxFeedBytes : limits.maxImageBytes;
    t.cancel = cancel;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Curl enforces the scheme rule as well, on its own parsing of the URL.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, allowFile ? "http,https,file" : "http,https");
    // A redirect never leaves the web, whatever the first URL was.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Without this, the error page of a 404 would come back as a successful body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ParkourRooftops/1.0");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Curl calls the progress function only when NOPROGRESS is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    CURLcode code = Perform(curl, cancel);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // Tested before the general code check, because an abort by OnData reaches here as a plain
    // write error and would hide the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return Failure(fmt::format("larger than {} bytes", t.cap));
    if (code == CURLE_HTTP_RETURNED_ERROR) return Failure(fmt::format("HTTP {}", status));
    if (code != CURLE_OK) return Failure(curl_easy_strerror(code));
    if (kind == DownloadKind::Image) return DecodeImage(t.body, limits, budget);
    DownloadResult r;
    r.ok = true;
    r.body = std::move(t.body);
    return r;
}
#endif

PromoDownloader& PromoDownloader::Of(engine::Engine& engine) {
    if (auto* d = engine.GetSystem<PromoDownloader>()) return *d;
    // The constructor is private, so make_unique cannot reach it. The engine takes ownership, and
    // later calls find the same object.
    auto d = std::unique_ptr<PromoDownloader>(new PromoDownloader(engine));
    PromoDownloader& ref = *d;
    engine.AddSystem(std::move(d));
    return ref;
}

PromoDownloader::PromoDownloader(engine::Engine& engine) : engine_(engine) {
#ifndef __EMSCRIPTEN__
    InitCurlOnce();
#endif
    engine_.AddRealtimeService(this);
}

// Both lanes are told to stop before either is joined, so their running transfers wind down side
// by side. Jobs still queued are dropped, since Work looks at stopping_ before it takes one.
PromoDownloader::~PromoDownloader() {
    engine_.RemoveRealtimeService(this);
    stopping_.store(true);
    for (Lane* lane : {&files_, &web_}) {
        { std::lock_guard lock(lane->mutex); }  // a worker between its check and its wait sees the flag
        lane->wake.notify_all();
    }
    for (Lane* lane : {&files_, &web_})
        if (lane->worker.joinable()) lane->worker.join();
}

std::shared_ptr<Download> PromoDownloader::Request(std::string url, DownloadKind kind, bool allowFile) {
    auto download = std::make_shared<Download>();
    // The lane has to be chosen before url is moved into the job.
    Lane& lane = IsFileUrl(url) ? files_ : web_;
    {
        std::lock_guard lock(lane.mutex);
        lane.jobs.push_back({std::move(url), kind, allowFile, limits, download});
        // A lane's thread starts with its first job. It captures the lane by reference, which
        // holds because the destructor joins it before the lanes go.
        if (!lane.worker.joinable()) lane.worker = std::thread([this, &lane] { Work(lane); });
    }
    lane.wake.notify_one();
    inFlight_.push_back(download);
    return download;
}

void PromoDownloader::Work(Lane& lane) {
    std::unique_lock lock(lane.mutex);
    for (;;) {
        lane.wake.wait(lock, [&] { return stopping_.load() || !lane.jobs.empty(); });
        if (stopping_.load()) return;
        Job job = std::move(lane.jobs.front());
        lane.jobs.pop_front();
        lane.busy = true;
        // Fetching without the lock lets the main thread queue more jobs during a slow transfer.
        lock.unlock();
        DownloadResult result = Fetch(job.url, job.kind, job.allowFile, job.limits, &stopping_, &imageBudget);
        job.download->result_ = std::move(result);
        // The release store comes after the result is written and pairs with the acquire load in
        // FrameEnd; in the other order the game could read a half-written result.
        job.download->finished_.store(true, std::memory_order_release);
        job = {};
        lock.lock();
        // Busy covers the time between taking a job and finishing it, when the queue may be empty
        // although work goes on. It is cleared after finished_ is set, so a FrameEnd following
        // SettleUntil sees those files as finished.
        lane.busy = false;
        lane.idle.notify_all();
    }
}

void PromoDownloader::SettleUntil(double /*realtime*/) {
    // Only the file lane: its reads end by themselves, and waiting for them keeps a headless run
    // that reads a local feed the same from run to run. The web lane is never waited for.
    std::unique_lock lock(files_.mutex);
    // No worker means no file was ever requested, so there is nothing to wait for.
    if (!files_.worker.joinable()) return;
    files_.idle.wait(lock, [this] { return (files_.jobs.empty() && !files_.busy) || stopping_.load(); });
}

void PromoDownloader::FrameEnd() {
    for (size_t i = 0; i < inFlight_.size();) {
        Download& d = *inFlight_[i];
        if (!d.finished_.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        // Set before the slot is overwritten, which may destroy the download if the game has
        // dropped its share. The last entry then fills the slot and i stays put, so that entry is
        // checked next; the list's order is not kept.
        d.done_ = true;
        inFlight_[i] = std::move(inFlight_.back());
        inFlight_.pop_back();
    }
}

engine::Sprite PromoDownloader::AddTexture(engine::TexturePixels pixels) {
    engine::Sprite sprite;
    if (pixels.width <= 0 || pixels.height <= 0) return sprite;
    // The serial goes up on every attempt, so the keys run promo/1, promo/2 and so on, and none is
    // used twice by this downloader.
    std::string key = fmt::format("promo/{}", ++textureSerial_);
    sprite.rect = {0.f, 0.f, static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
    sprite.pivot = {0.f, 0.f};
    // The rectangle is filled in above because the pixels are moved away here. A refused texture
    // gives a sprite without a texture name, which PickEntry passes over.
    if (!engine::TextureLibrary::Of(engine_).Add(key, std::move(pixels))) return {};
    sprite.name = key;
    sprite.texture = key;
    return sprite;
}

}  // namespace promotion
