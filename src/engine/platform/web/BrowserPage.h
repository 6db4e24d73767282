#pragma once
// The page's life as a phone app's: a hidden page (another tab, the phone's home screen, the tab
// closed) is an app sent to the background, so the game pauses and the store is written at once.
// The store's folder is kept in the browser's IndexedDB (web/storage.js mounts and loads it before
// main); this system writes that folder back every kFlushSeconds and whenever the page hides,
// since a page may be closed without another frame.
#include "engine/core/Engine.h"

namespace engine::web {

class BrowserPage : public EngineSystem {
public:
    static constexpr double kFlushSeconds = 3.0;

    explicit BrowserPage(Engine& engine);
    ~BrowserPage() override;
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    void FrameEnd() override;
    // The page is hidden (true) or shown again (false).
    void OnVisibility(bool hidden);
    // Writes the store now and hands its folder to IndexedDB.
    void Flush();

private:
    Engine& engine_;
    double lastFlush_ = 0;
    bool hidden_ = false;
};

}  // namespace engine::web
