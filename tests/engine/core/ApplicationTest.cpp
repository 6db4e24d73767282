// The platform facade: which links open and how, the low-memory warning, and the network as the
// device reports it unless a run overrides it.
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace engine;

namespace {

TEST(ApplicationTest, OnlyWebAndStoreLinksOpenAndOnlyThroughTheOpener) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.com", false},
        {" https://example.com", false},
        {"https://example.com/\r\nX-Header: 1", false},
        {"https://example.com/\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        Application app;
        std::vector<std::string> opened;
        app.urlOpener = [&](const std::string& url) { opened.push_back(url); };
        EXPECT_EQ(Application::IsAllowedUrl(c.url), c.opens);
        EXPECT_EQ(app.OpenURL(c.url), c.opens);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(app.openedUrls(), opened);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.opens ? 0u : 1u);
    }
}

TEST(ApplicationTest, TheLowMemoryWarningIsKeptAndLoggedOnce) {
    LogCapture log;
    Application app;
    EXPECT_FALSE(app.lowMemoryReported());
    app.ReportLowMemory();
    app.ReportLowMemory();
    EXPECT_TRUE(app.lowMemoryReported());
    EXPECT_EQ(log.Count("low memory"), 1u);
}

// What the device says, from the kernel's own list of interfaces: some interface other than the
// loopback is up.
bool DeviceHasANetwork() {
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        std::string state, flagsText;
        std::ifstream(entry.path() / "operstate") >> state;
        std::ifstream(entry.path() / "flags") >> flagsText;
        unsigned long flags = std::stoul(flagsText, nullptr, 16);
        bool up = (flags & 0x1) && (state == "up" || state == "unknown");
        if (up && !(flags & 0x8)) return true;
    }
    return false;
}

TEST(ApplicationTest, ReachabilityFollowsTheDeviceUnlessOverridden) {
    Application app;
    auto device = DeviceHasANetwork() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                      : NetworkReachability::NotReachable;
    EXPECT_EQ(app.internetReachability(), device);
    app.OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    app.OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    app.ClearReachabilityOverride();
    EXPECT_EQ(app.internetReachability(), device);
}

}  // namespace
