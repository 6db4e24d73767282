#pragma once
// The platform facade: quit, URLs, flags and facts about the device.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The edges of the screen that a notch, rounded corners or the system bars cover, in pixels.
struct SafeAreaInsets {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    bool operator==(const SafeAreaInsets&) const = default;
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    // Development runs count as the editor (false in release runs).
    bool isEditor = false;
    bool isHeadless = true;
    std::string systemLanguage = "English";
    int systemMemoryMB = 4096;
    int targetFrameRate = 60;
    bool neverSleep = false;
    int screenWidth = 1920;
    int screenHeight = 1080;
    float screenDpi = 160.f;
    std::string platformName = "Android";
    // Controls stay inside the screen minus these (SafeArea); full-screen backgrounds ignore them.
    SafeAreaInsets safeAreaInsets;

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The system's low-memory warning (a phone's onTrimMemory / onLowMemory). Main thread. The ads
    // manager treats a device that has warned as one too small for a second ad network.
    void ReportLowMemory();
    bool lowMemoryReported() const { return lowMemoryReported_; }

    // Only http, https and store links; started without a shell. Refused ones log and return false.
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // Replaces how an accepted URL is opened (tests; the windowed run uses the desktop opener).
    std::function<void(const std::string&)> urlOpener;

    // A non-loopback interface is up, unless overridden (--offline, tests).
    NetworkReachability internetReachability() const;
    void OverrideReachability(NetworkReachability r) {
        reachabilityOverridden_ = true;
        reachability_ = r;
    }
    void ClearReachabilityOverride() { reachabilityOverridden_ = false; }
    // The connection is simulated (--offline, a schedule, tests) rather than read from the machine.
    bool reachabilityOverridden() const { return reachabilityOverridden_; }

    static bool IsAllowedUrl(const std::string& url);
    // Opens a URL with xdg-open through posix_spawn (no shell involved).
    static void OpenWithDesktop(const std::string& url);

private:
    bool quitRequested_ = false;
    bool lowMemoryReported_ = false;
    bool reachabilityOverridden_ = false;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
