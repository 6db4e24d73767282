#pragma once
// Shared pieces of the promotion tests: small PNG and JPEG files made in memory, a feed document
// builder, and a loopback HTTP server that serves good, broken and hostile answers.
#ifndef __EMSCRIPTEN__
#include <httplib.h>
#endif
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "promotion/PromoDownloader.h"

namespace promotest {

inline void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A w×h picture whose top row is red and every other row blue, so a decoded texture shows
// whether its rows came out bottom-up.
inline std::vector<unsigned char> TwoToneRgb(int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = y == 0 ? 255 : 0;
            p[2] = y == 0 ? 0 : 255;
        }
    return px;
}

inline std::string Png(int w, int h) {
    std::string out;
    auto px = TwoToneRgb(w, h);
    stbi_write_png_to_func(Append, &out, w, h, 3, px.data(), w * 3);
    return out;
}

inline std::string Jpeg(int w, int h) {
    std::string out;
    auto px = TwoToneRgb(w, h);
    stbi_write_jpg_to_func(Append, &out, w, h, 3, px.data(), 95);
    return out;
}

// A real PNG whose header claims a picture of w×h (the pixels stay those of a 4×4 one), with the
// header's checksum made to match, as a crafted file would have it.
inline std::string PngClaiming(uint32_t w, uint32_t h) {
    std::string png = Png(4, 4);
    auto put = [&png](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, w);
    put(20, h);
    put(29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    return png;
}

// <promotion><moregames mgImgLink1=... mgLinkto1=.../>...</promotion> from (attribute, value) pairs.
using Attributes = std::vector<std::pair<std::string, std::string>>;
inline std::string Feed(const std::map<std::string, Attributes>& sets) {
    std::string xml = "<?xml version=\"1.0\"?>\n<promotion>\n";
    for (const auto& [element, attributes] : sets) {
        xml += "  <" + element;
        for (const auto& [name, value] : attributes) xml += " " + name + "=\"" + value + "\"";
        xml += "/>\n";
    }
    return xml + "</promotion>\n";
}

#ifndef __EMSCRIPTEN__  // WebAssembly under node cannot listen on a socket
// Serves on 127.0.0.1 at a free port from its own thread; records every path asked, in order.
class LoopbackServer {
public:
    LoopbackServer() {
        Serve("/good.png", Png(8, 4), "image/png");
        Serve("/other.png", Png(6, 6), "image/png");
        Serve("/good.jpg", Jpeg(8, 8), "image/jpeg");
        std::string png = Png(64, 64);
        Serve("/truncated.png", png.substr(0, png.size() / 2), "image/png");
        // Within what the decoder itself accepts, yet 256 MB of pixels.
        Serve("/bomb.png", PngClaiming(8000, 8000), "image/png");
        Serve("/huge.png", std::string(200 * 1024, 'x'), "image/png");
        Serve("/feed.xml", "<promotion/>", "text/xml");
        server_.Get("/slow.png", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            // Answers long after the client's timeout (and at once when the server stops).
            for (int i = 0; i < 200 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content(Png(4, 4), "image/png");
        });
        server_.Get("/hang.png", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            // A server that takes the request and does not answer for seconds.
            for (int i = 0; i < 300 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content(Png(4, 4), "image/png");
        });
        // A feed whose two icons this server serves.
        server_.Get("/menu-feed.xml", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            res.set_content(Feed({{"iconpromo",
                                   {{"iconimg1", "good.png"},
                                    {"iconimg2", Url("/other.png")},
                                    {"iconLinkto1", "market://details?id=fed.one"},
                                    {"iconLinkto2", "market://details?id=fed.two"}}}}),
                            "text/xml");
        });
        server_.Get("/missing.png", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            res.status = 404;
        });
        server_.Get("/loop", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            res.set_redirect("/loop");
        });
        server_.Get("/hop", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            res.set_redirect("/good.jpg");
        });
        server_.Get("/tofile", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            res.set_redirect("file:///etc/hostname");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Paths asked so far, in order.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    void ClearRequests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

private:
    void Serve(const std::string& path, std::string body, const char* type) {
        server_.Get(
            path, [this, body = std::move(body), type](const httplib::Request& req, httplib::Response& res) {
                Record(req.path);
                res.set_content(body, type);
            });
    }
    void Record(const std::string& path) {
        std::lock_guard lock(mutex_);
        requests_.push_back(path);
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
};
#endif

// Runs frames until the condition holds or the frame budget is spent.
template <class Condition>
bool TickUntil(engine::Engine& e, Condition condition, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        e.Tick();
    }
    return condition();
}

// Runs frames until no download has been in flight for a few frames in a row, or the real-time
// budget is spent. A headless frame never waits for the web, so a test gives the loopback server
// real time: a millisecond's sleep for each frame a request is still out.
inline bool Settle(engine::Engine& e, double seconds = 10) {
    promotion::PromoDownloader& downloader = promotion::PromoDownloader::Of(e);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int quiet = 0; std::chrono::steady_clock::now() < end;) {
        e.Tick();
        if (downloader.pending() == 0) {
            if (++quiet >= 3) return true;
            continue;
        }
        quiet = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace promotest
