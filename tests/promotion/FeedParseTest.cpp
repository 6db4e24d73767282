// Feeds that must not be read, and the download scheme rule; nothing here downloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "promotion/AdManager.h"
#include "promotion/PromoDownloader.h"
#include "promotion/PromoTestSupport.h"
#include "promotion/XMLReader.h"

namespace {

using promotion::AdManager;

// Builds well-formed XML, so depth is the only ground for refusing it: Nested(2) gives
// <a><a></a></a>.
std::string Nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<a>";
    for (int i = 0; i < depth; ++i) xml += "</a>";
    return xml;
}

TEST(PromoFeed, ABadDocumentChangesNothingAndSaysWhyOnce) {
    // The why text must appear in the single warning, and read is the result expected from
    // ReadFeed.
    struct Case {
        const char* name;
        std::string text;
        const char* why;
        bool read;
    };
    const Case cases[] = {
        {"empty", "", "not an XML document", false},
        {"not XML", "{\"moregames\": []}", "not an XML document", false},
        {"unclosed", "<promotion><moregames mgImgLink1=\"x\"", "not an XML document", false},
        {"too large", "<promotion>" + std::string(300 * 1024, ' ') + "</promotion>", "more than", false},
        {"nested deeply", Nested(30000), "deeper than", false},
        // The set exists, so it is read: its only entries are numbered past ten, so it is empty.
        {"entries past ten", "<promotion><moregames mgImgLink11=\"x\" mgLinkto11=\"y\"/></promotion>",
         "beyond 10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        auto& manager = e.CreateObject("Promo").AddComponent<AdManager>();
        // One entry per list stands for what the scene brought along. A refused feed must leave
        // the size at 1, while a set that was read but has no usable entry empties it to 0.
        manager.MgImgLinkList = {"scene"};
        manager.MgLinkToList = {"market://scene"};
        manager.MgImgList.resize(1);
        auto& reader = e.CreateObject("Feed").AddComponent<promotion::XMLReader>();
        engine::LogCapture log;
        EXPECT_EQ(reader.ReadFeed(c.text, "https://example.com/feed.xml", false), c.read);
        // A few frames pass before the checks, so a second warning or a late change to the lists
        // would still be noticed.
        e.RunFrames(3);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_EQ(manager.MgImgLinkList.size(), c.read ? 0u : 1u);
        EXPECT_EQ(manager.MgLinkToList.size(), c.read ? 0u : 1u);
    }
}

TEST(PromoFeed, OnlyWebUrlsDownloadAndFileUrlsOnlyWhenVouchedFor) {
    // The web column is the answer without permission for file links, vouched the answer with it.
    // Only the file URL differs between the two; ftp, script and data links and bare paths are
    // refused either way.
    struct Case {
        const char* url;
        bool web, vouched;
    };
    const Case cases[] = {
        {"http://example.com/a.png", true, true},
        {"HTTPS://example.com/a.png", true, true},
        {"file:///tmp/a.png", false, true},
        {"ftp://example.com/a.png", false, false},
        {"javascript:alert(1)", false, false},
        {"data:image/png;base64,AAAA", false, false},
        {"/etc/passwd", false, false},
        {"", false, false},
        {"http://example.com/a b.png", false, false},
        {"http://example.com/a.png\r\nHost: evil", false, false},
    };
    // The scheme is matched without regard to case, as HTTPS shows, and a space or line break
    // refuses even an http link.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(promotion::IsDownloadableUrl(c.url, false), c.web);
        EXPECT_EQ(promotion::IsDownloadableUrl(c.url, true), c.vouched);
    }
}

TEST(PromoFeed, RelativeImageLinksResolveAgainstTheFeed) {
    using promotion::ResolveLink;
    // The feed's own file name is dropped before the link is appended, so feed.xml gives way to
    // icons/a.png.
    EXPECT_EQ(ResolveLink("file:///srv/feed/feed.xml", "icons/a.png"), "file:///srv/feed/icons/a.png");
    // The two dots climb out of promo, which leaves b.jpg at the root of the host.
    EXPECT_EQ(ResolveLink("https://cdn.example.com/promo/feed.xml", "../b.jpg"),
              "https://cdn.example.com/b.jpg");
    // A link with its own scheme and host is kept whole and ignores the feed's address.
    EXPECT_EQ(ResolveLink("https://cdn.example.com/feed.xml", "http://other.example.com/c.png"),
              "http://other.example.com/c.png");
    EXPECT_EQ(ResolveLink("", "a.png"), "a.png");
}

TEST(PromoFeed, TheImageHeaderIsCheckedBeforeDecoding) {
    promotion::DownloadLimits limits;
    EXPECT_FALSE(promotion::DecodeImage("", limits).ok);
    EXPECT_FALSE(promotion::DecodeImage("GIF89a....", limits).ok);
    // A PNG whose header says 1025×1: over the side cap, refused without decoding.
    auto result = promotion::DecodeImage(promotest::PngClaiming(1025, 1), limits);
    EXPECT_FALSE(result.ok);
    // The message names the size claimed in the header, which shows that the side cap refused the
    // image and not a failed decode.
    EXPECT_NE(result.error.find("1025x1"), std::string::npos) << result.error;
}

}  // namespace
