#include "engine/platform/web/BrowserPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine::web {
namespace {

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<BrowserPage*>(user)->OnVisibility(event->hidden != 0);
    return EM_FALSE;
}

// pagehide comes when the tab closes or navigates away, also where no visibility change does.
const char* OnBeforeUnload(int, const void*, void* user) {
    static_cast<BrowserPage*>(user)->OnVisibility(true);
    return nullptr;  // no "leave this page?" question
}

}  // namespace

BrowserPage::BrowserPage(Engine& engine) : engine_(engine) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityChange);
    emscripten_set_beforeunload_callback(this, OnBeforeUnload);
    lastFlush_ = engine_.realtimeSinceStartup();
}

BrowserPage::~BrowserPage() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_beforeunload_callback(nullptr, nullptr);
}

void BrowserPage::FrameEnd() {
    double now = engine_.realtimeSinceStartup();
    if (now - lastFlush_ < kFlushSeconds) return;
    lastFlush_ = now;
    // The store writes its own pending changes within its flush time; this hands the files on.
    // clang-format off
    EM_ASM({
        if (Module.flushStore) Module.flushStore();
    });
    // clang-format on
}

void BrowserPage::OnVisibility(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    Log::Info("page {}", hidden ? "hidden: pausing" : "shown again: resuming");
    engine_.QueueApplicationPause(hidden);
    if (hidden) Flush();
}

void BrowserPage::Flush() {
    engine_.prefs().Save();
    // clang-format off
    EM_ASM({
        if (Module.flushStore) Module.flushStore();
    });
    // clang-format on
    lastFlush_ = engine_.realtimeSinceStartup();
}

}  // namespace engine::web
