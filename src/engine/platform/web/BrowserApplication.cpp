// The browser's side of the platform facade: a URL opens in a new tab (window.open, no opener
// handed to the new page) and reachability is the page's navigator.onLine. Under node, which runs
// the headless build, reachability reads the machine's interfaces as the native build does.
#include <emscripten/emscripten.h>

// EM_ASM blocks name their arguments $0, $1.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, BrowserIsOnline, (), {
    if (typeof navigator != 'undefined' && typeof navigator.onLine == 'boolean')
        return navigator.onLine ? 1 : 0;
    if (typeof process == 'object' && typeof require == 'function') {
        var interfaces = require('os').networkInterfaces();
        for (var name in interfaces)
            if (interfaces[name].some(function(a) { return !a.internal; })) return 1;
        return 0;
    }
    return 1;
});
// clang-format on

}  // namespace

void Application::OpenWithDesktop(const std::string& url) {
    // Pages open only on the main thread; OpenURL is called there.
    // clang-format off
    int opened = MAIN_THREAD_EM_ASM_INT(
        {
            if (typeof window == 'undefined') return -1;
            window.open(UTF8ToString($0), '_blank', 'noopener');
            return 1;
        },
        url.c_str());
    // clang-format on
    if (opened < 0) Log::Warning("OpenURL: no page to open {} in", url);
}

NetworkReachability Application::internetReachability() const {
    if (reachabilityOverridden_) return reachability_;
    return BrowserIsOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork
                             : NetworkReachability::NotReachable;
}

}  // namespace engine
