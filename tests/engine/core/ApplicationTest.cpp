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
    if (!std::filesystem::exists("/sys/class/net")) GTEST_SKIP() << "no interface list to compare with";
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

// What a run that sets nothing gets: a release (not editor) run of a 1080p landscape phone at
// 160 dpi with 4 GB, paced at 60 frames a second, on the English system language. The SDK
// stand-ins size their ads from the screen; the frame pacer reads the rate.
TEST(ApplicationTest, ARunThatSetsNothingIsAReleaseRunOnA1080pPhone) {
    Application app;
    EXPECT_FALSE(app.isEditor);
    EXPECT_EQ(app.screenWidth, 1920);
    EXPECT_EQ(app.screenHeight, 1080);
    EXPECT_EQ(app.screenDpi, 160.f);
    EXPECT_EQ(app.targetFrameRate, 60);
    EXPECT_EQ(app.systemLanguage, "English");
    EXPECT_GE(app.systemMemoryMB, 2048) << "not a device too small for a second ad network";
    EXPECT_FALSE(app.neverSleep);
    EXPECT_FALSE(app.quitRequested());
    EXPECT_FALSE(app.lowMemoryReported());
    EXPECT_EQ(app.safeAreaInsets, SafeAreaInsets{});
    app.Quit();
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
