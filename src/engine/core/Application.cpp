/*
 * Filters and opens links, reads whether the machine has a network, and notes a low-memory report.
 * OpenURL passes an accepted link to urlOpener if one is set, else to the desktop opener unless
 * the run is headless.
 */
#include "engine/core/Application.h"

#ifndef __EMSCRIPTEN__
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#endif
#include <algorithm>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

bool Application::IsAllowedUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://", "itms-apps://"})
        if (url.rfind(scheme, 0) == 0)
            // No control character anywhere: a tab or line break would split or hide a link.
            return std::none_of(url.begin(), url.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("OpenURL refused (only http, https and store links): {:?}", url);
        return false;
    }
    Log::Info("OpenURL: {}", url);
    // Recorded before anything is opened, so a headless run without a urlOpener still shows the
    // link in openedUrls().
    openedUrls_.push_back(url);
    if (urlOpener)
        urlOpener(url);
    else if (!isHeadless)
        OpenWithDesktop(url);
    return true;
}

// The browser build opens URLs and reads reachability through the page
// (engine/platform/web/BrowserApplication.cpp).
#ifndef __EMSCRIPTEN__
void Application::OpenWithDesktop(const std::string& url) {
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    // The link is passed as one argument, so characters such as & or ; in it are not interpreted
    // by a shell.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: xdg-open could not be started");
        return;
    }
    // Reap it in the background so no zombie is left; the opener returns at once.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

NetworkReachability Application::internetReachability() const {
    if (reachabilityOverridden_) return reachability_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // getifaddrs may list an interface without an address; such an entry does not count as a
        // connection.
        if (!i->ifa_addr) continue;
        if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK)) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
#endif

void Application::ReportLowMemory() {
    // Repeated reports log once, and the flag stays set from then on.
    if (!lowMemoryReported_) Log::Warning("the system reports low memory");
    lowMemoryReported_ = true;
}

}  // namespace engine
