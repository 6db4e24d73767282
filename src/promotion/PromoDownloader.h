#pragma once
// Downloads for the cross-promotion catalogue: the feed document and its images. One worker
// thread fetches through libcurl, strictly one request after the other in the order asked;
// images are decoded there (libpng, libjpeg-turbo) into RGBA pixels. The main thread polls the
// returned download and turns pixels into a texture (AddTexture).
//
// Safety: http and https only, file URLs only where the caller vouches for them (a URL given on
// the command line or bundled with the game), a few redirects and never to another scheme, a
// connect and a total timeout, a size cap per kind, a pixel cap read from the image header
// before anything is decoded (no surface draws an image larger than 1024 pixels a side), and a
// memory budget for all the decoded images together. Every failure is a result with a reason,
// never an exception.
//
// Downloads never hold up a frame. A finished download is seen by the game only at a frame's end
// (done() turns true there), so every part of a frame sees the same state. Headless runs repeat
// to the bit where the network cannot reach them: files (file URLs) are read on a lane of their
// own, which a headless frame waits for at its end, since a local read cannot hang; web requests
// run on the other lane and are never waited for, so an unresponsive server costs a run nothing.
// When the engine goes, a request still on the wire is cut off within a tenth of a second.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Sprite.h"
#include "engine/render/TextureLibrary.h"
#include "promotion/PromoImageBudget.h"

namespace promotion {

enum class DownloadKind { Feed, Image };

struct DownloadLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    int maxRedirects = 3;
    size_t maxFeedBytes = 256 * 1024;
    size_t maxImageBytes = 4 * 1024 * 1024;
    int maxImageSide = 1024;
    long long maxImagePixels = 1024LL * 1024LL;
};

struct DownloadResult {
    bool ok = false;
    std::string error;             // why it failed (empty when ok)
    std::string body;              // the feed's text
    engine::TexturePixels pixels;  // the decoded image, rows bottom-up
};

// One request. The worker fills it; the main thread reads the result once done() is true.
class Download {
public:
    // Main thread: true from the end of the frame in which the worker finished.
    bool done() const { return done_; }
    // Only after done().
    const DownloadResult& result() const { return result_; }
    DownloadResult& result() { return result_; }

private:
    friend class PromoDownloader;
    std::atomic<bool> finished_{false};  // the worker's side
    bool done_ = false;                  // the game's side, set at a frame's end
    DownloadResult result_;
};

// The scheme rule. File URLs pass only when allowFile is set.
bool IsDownloadableUrl(std::string_view url, bool allowFile);
// A link of a feed relative to the feed's own address ("icons/a.png" next to "file:///x/feed.xml");
// absolute links come back as they are, and so does a link that cannot be resolved.
std::string ResolveLink(const std::string& base, const std::string& link);

// Fetches one URL on the calling thread (the worker's step; tests call it directly).
DownloadResult Fetch(const std::string& url, DownloadKind kind, bool allowFile, const DownloadLimits& limits,
                     const std::atomic<bool>* cancel = nullptr, PromoImageBudget* budget = nullptr);
// Decodes PNG or JPEG bytes, checking the header against the pixel cap, and reserving the pixels
// from the budget (when given), before decoding.
DownloadResult DecodeImage(std::string_view bytes, const DownloadLimits& limits,
                           PromoImageBudget* budget = nullptr);
// Reads and decodes an image file on the calling thread (the bundled catalogue).
DownloadResult LoadImageFile(const std::string& path, const DownloadLimits& limits,
                             PromoImageBudget* budget = nullptr);

class PromoDownloader : public engine::EngineSystem, public engine::RealtimeService {
public:
    static PromoDownloader& Of(engine::Engine& engine);
    ~PromoDownloader() override;

    // Main thread. Limits apply to requests made after the change.
    DownloadLimits limits;
    // What every promotion image of the run reserves its pixels from (the bundled ones too).
    PromoImageBudget imageBudget;

    // Main thread: queues a request; the worker takes them in order.
    std::shared_ptr<Download> Request(std::string url, DownloadKind kind, bool allowFile);

    // Main thread: the pixels as a texture in the engine's library, and a sprite of all of it
    // (pivot at its lower-left corner). Empty pixels give an empty sprite.
    engine::Sprite AddTexture(engine::TexturePixels pixels);

    // Main thread: requests not yet handed to the game.
    size_t pending() const { return inFlight_.size(); }

    // Headless frames: waits for the file lane only.
    void SettleUntil(double realtime) override;
    // Hands finished downloads to the game.
    void FrameEnd() override;

private:
    explicit PromoDownloader(engine::Engine& engine);
    struct Job {
        std::string url;
        DownloadKind kind;
        bool allowFile;
        DownloadLimits limits;
        std::shared_ptr<Download> download;
    };
    // One worker thread taking its jobs in order.
    struct Lane {
        std::mutex mutex;
        std::condition_variable wake, idle;
        std::deque<Job> jobs;
        bool busy = false;
        std::thread worker;
    };
    void Work(Lane& lane);

    engine::Engine& engine_;
    Lane files_, web_;
    std::atomic<bool> stopping_{false};
    std::vector<std::shared_ptr<Download>> inFlight_;  // main thread
    uint64_t textureSerial_ = 0;
};

}  // namespace promotion
