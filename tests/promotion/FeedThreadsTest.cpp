// The feed reader with real downloads from a loopback server (a worker thread and the server's).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PromoTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"
#include "promotion/AdManager.h"
#include "promotion/MenuAdPage.h"
#include "promotion/MoreGamesPanel.h"
#include "promotion/PromoDownloader.h"
#include "promotion/PromoFeedLoader.h"
#include "promotion/PromoSurfaces.h"
#include "promotion/XMLReader.h"

namespace {

using promotest::Attributes;
using promotest::Feed;
using promotion::AdManager;
using promotion::XMLReader;

// Gives each test its own engine, ad manager and feed reader, while one loopback server serves the
// whole suite. Tests queue a feed, run frames until the downloads end, then compare the manager's
// lists, the log and the requests the server saw.
class FeedThreads : public ::testing::Test {
protected:
    // GoogleTest runs this pair once around the whole suite, so the server outlives every engine
    // that downloads from it.
    static void SetUpTestSuite() { server = new promotest::LoopbackServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // The server is shared, so the requests of earlier tests are cleared; otherwise the exact
        // request lists compared below would not match.
        server->ClearRequests();
        // The limits belong to this engine's downloader and are set before any feed is read. The
        // short timeouts let a slow answer fail within 400 ms, and 64 * 1024 is the 65536 bytes
        // named in the size error.
        auto& limits = promotion::PromoDownloader::Of(e).limits;
        limits.totalTimeoutMs = 400;
        limits.connectTimeoutMs = 400;
        limits.maxImageBytes = 64 * 1024;
        manager = &e.CreateObject("Promo").AddComponent<AdManager>();
        reader = &e.CreateObject("Feed").AddComponent<XMLReader>();
    }
    std::string Url(const std::string& path) const { return server->Url(path); }
    // Reads the feed and runs frames until every set's chain has ended.
    void ReadAndSettle(const std::string& xml) {
        // A failed ASSERT returns only from this helper; the calling test carries on and may then
        // report further failures.
        ASSERT_TRUE(reader->ReadFeed(xml, Url("/feed.xml"), false));
        ASSERT_TRUE(promotest::Settle(e));
    }
    const engine::TexturePixels* PixelsOf(const engine::Sprite& s) {
        return engine::TextureLibrary::Of(e).Find(s.texture);
    }

    static inline promotest::LoopbackServer* server = nullptr;
    engine::Engine e;
    AdManager* manager = nullptr;
    XMLReader* reader = nullptr;
};

TEST_F(FeedThreads, ImageLinksAreDenseAndTargetLinksPairByPosition) {
    ReadAndSettle(Feed({{"moregames",
                         {{"mgImgLink1", Url("/good.png")},
                          {"mgImgLink3", Url("/good.jpg")},
                          {"mgLinkto1", "market://one"},
                          {"mgLinkto2", "market://two"},
                          {"mgLinkto3", "market://three"}}}}));
    EXPECT_EQ(manager->MgImgLinkList, (std::vector<std::string>{Url("/good.png"), Url("/good.jpg")}));
    EXPECT_EQ(manager->MgLinkToList, (std::vector<std::string>{"market://one", "market://two"}));
    ASSERT_EQ(manager->MgImgList.size(), 2u);
    const engine::TexturePixels* png = PixelsOf(manager->MgImgList[0]);
    const engine::TexturePixels* jpg = PixelsOf(manager->MgImgList[1]);
    // The lookup yields a pointer, so both are checked before the pixels are read.
    ASSERT_TRUE(png && jpg);
    EXPECT_EQ(png->width, 8);
    EXPECT_EQ(png->height, 4);
    EXPECT_EQ(jpg->width, 8);
    // Rows bottom-up: the file's top (red) row is the texture's last.
    EXPECT_EQ(png->rgba[0], 0);
    // Four bytes make a pixel. In the first pixel red is 0 and blue is 255, so the first row in
    // memory is the blue bottom of the picture.
    EXPECT_EQ(png->rgba[2], 255);
    // The offset is row 3 times 8 pixels times 4 bytes, that is byte 96: the red value of the
    // first pixel in the last row.
    EXPECT_EQ(png->rgba[(3 * 8) * 4], 255);
    // The sprite covers the whole 8 by 4 image, with its pivot at the origin corner.
    EXPECT_EQ(manager->MgImgList[0].rect, (engine::Rect{0.f, 0.f, 8.f, 4.f}));
    EXPECT_EQ(manager->MgImgList[0].pivot, (engine::Vec2{0.f, 0.f}));
}

TEST_F(FeedThreads, AtMostTenEntriesAreRead) {
    Attributes many;
    // Entries 11 and 12 are over the limit. Both are dropped from the two lists, yet together they
    // cause a single log line.
    for (int i = 1; i <= 12; ++i) {
        many.push_back({"iconimg" + std::to_string(i), Url("/good.png")});
        many.push_back({"iconLinkto" + std::to_string(i), "market://" + std::to_string(i)});
    }
    engine::LogCapture log;
    ReadAndSettle(Feed({{"iconpromo", many}}));
    EXPECT_EQ(manager->IconLinkList.size(), 10u);
    EXPECT_EQ(manager->IconToList.size(), 10u);
    EXPECT_EQ(log.Count("beyond 10"), 1u);
    EXPECT_TRUE(manager->IconLoaded);
}

TEST_F(FeedThreads, AnImageSharedByTwoEntriesIsDownloadedOnce) {
    ReadAndSettle(Feed({{"landscapepromo",
                         {{"landscImgLink1", Url("/good.png")},
                          {"landscImgLink2", Url("/other.png")},
                          {"landscImgLink3", Url("/good.png")},
                          {"landLinkto1", "https://a"},
                          {"landLinkto2", "https://b"},
                          {"landLinkto3", "https://c"}}}}));
    // Three entries lead to two requests, since the third shares its address with the first.
    EXPECT_EQ(server->Requests(), (std::vector<std::string>{"/good.png", "/other.png"}));
    ASSERT_EQ(manager->LandList.size(), 3u);
    EXPECT_FALSE(manager->LandList[0].texture.empty());
    // The equal sprites show that the third entry reuses the first one's texture and is not left
    // empty.
    EXPECT_EQ(manager->LandList[2], manager->LandList[0]);
}

TEST_F(FeedThreads, TheGameItselfLeavesThePortraitSetFiveSecondsAfterItCompletes) {
    // The second link below adds a language parameter to the same id and must still count as the
    // game itself, so comparing whole strings would not be enough.
    std::string own = "market://details?id=com.Morvalen.Tindrop";
    ASSERT_TRUE(reader->ReadFeed(Feed({{"moregames",
                                        {{"mgImgLink1", Url("/good.png")},
                                         {"mgImgLink2", Url("/other.png")},
                                         {"mgImgLink3", Url("/good.jpg")},
                                         {"mgLinkto1", own},
                                         {"mgLinkto2", own + "&hl=en"},
                                         {"mgLinkto3", "market://details?id=com.Morvalen.Other"}}}}),
                                 Url("/feed.xml"), false));
    ASSERT_TRUE(promotest::Settle(e));
    // Remembers the third image, to prove after the removal that it moved to the front together
    // with its link.
    engine::Sprite kept = manager->MgImgList[2];
    e.RunSeconds(4.8f);
    EXPECT_EQ(manager->MgLinkToList.size(), 3u) << "not before five seconds";
    // The capture starts only now, so it counts just the messages of the removal pass, which falls
    // between 4.8 and 5.2 s.
    engine::LogCapture log;
    e.RunSeconds(0.4f);
    // Both matching entries go (the second moves into the first's place), from all three lists.
    EXPECT_EQ(manager->MgLinkToList, (std::vector<std::string>{"market://details?id=com.Morvalen.Other"}));
    EXPECT_EQ(manager->MgImgLinkList, (std::vector<std::string>{Url("/good.jpg")}));
    ASSERT_EQ(manager->MgImgList.size(), 1u);
    EXPECT_EQ(manager->MgImgList[0], kept);
    // Each of the three entries is checked once. The one that moves into a freed place is not
    // skipped, and none is checked twice.
    EXPECT_EQ(log.Count("checking"), 3u);
}

TEST_F(FeedThreads, AMissingSetLeavesItsListsAndFlagAsTheSceneSetThem) {
    // Both starting values are tried, so a reader that simply set or cleared the flag would fail
    // one pass. The engine is the same for both, hence the icon lists are filled again each time.
    for (bool iconLoaded : {false, true}) {
        SCOPED_TRACE(iconLoaded);
        manager->IconLoaded = iconLoaded;
        manager->IconLinkList = {"scene-icon"};
        manager->IconToList = {"market://scene"};
        ReadAndSettle(Feed({{"moregames", {{"mgImgLink1", Url("/good.png")}, {"mgLinkto1", "market://x"}}}}));
        EXPECT_EQ(manager->IconLoaded, iconLoaded);
        EXPECT_EQ(manager->IconLinkList, (std::vector<std::string>{"scene-icon"}));
        // After the second pass there is still one link, so reading a set replaces its list and
        // does not append to it.
        EXPECT_EQ(manager->MgLinkToList, (std::vector<std::string>{"market://x"}));
    }
}

TEST_F(FeedThreads, ACompletePortraitSetBringsUpThePanel) {
    engine::GameObject& pageObject = e.CreateObject("Page");
    // Switched off before the component is added, so that the page wakes at the SetActive(true)
    // below and not earlier.
    pageObject.SetActive(false);
    auto& page = pageObject.AddComponent<promotion::MenuAdPage>();
    pageObject.SetActive(true);  // wakes, becomes the instance and hides itself
    ASSERT_FALSE(pageObject.activeSelf());
    ReadAndSettle(Feed({{"moregames", {{"mgImgLink1", Url("/good.png")}, {"mgLinkto1", "market://x"}}}}));
    // The flag is already set once the downloads have settled, but the panel appears only during
    // the following 3.1 s.
    EXPECT_TRUE(page.portraitloaded);
    EXPECT_FALSE(pageObject.activeSelf());
    e.RunSeconds(3.1f);
    EXPECT_TRUE(pageObject.activeSelf());
    EXPECT_EQ(page.shownLink(), "market://x");
}

// Every kind of bad answer: the chain still walks the set in index order, a bad entry gets an
// empty image and one log line with the reason, and the good ones around it load.
TEST_F(FeedThreads, BadDownloadsLeaveTheirEntryEmptyAndTheChainGoesOn) {
    std::filesystem::path local = std::filesystem::temp_directory_path() / "promo-local-test.png";
    {
        // The file is a real, decodable image, so its entry can fail only because of its scheme.
        // The inner scope closes the stream, which writes out the data before anything could read
        // it.
        std::ofstream out(local, std::ios::binary);
        out << promotest::Png(4, 4);
    }
    struct Entry {
        std::string link;
        const char* reason;  // nullptr: loads
    };
    // Ten entries just fit the limit on a set, so none is dropped for its number.
    const std::vector<Entry> entries = {
        {Url("/good.png"), nullptr},
        {Url("/missing.png"), "HTTP 404"},
        {Url("/slow.png"), "Timeout"},
        {Url("/huge.png"), "larger than 65536 bytes"},
        {Url("/truncated.png"), "undecodable image"},
        {Url("/loop"), "redirects"},
        {Url("/tofile"), "protocol"},
        {Url("/bomb.png"), "8000x8000 pixels"},
        {Url("/hop"), nullptr},
        {"file://" + local.string(), "only http and https"},
    };
    Attributes attributes;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Attribute numbers start at 1 while the vector index starts at 0, so entry 0 becomes
        // mgImgLink1.
        attributes.push_back({"mgImgLink" + std::to_string(i + 1), entries[i].link});
        attributes.push_back({"mgLinkto" + std::to_string(i + 1), "market://" + std::to_string(i)});
    }
    engine::LogCapture log;
    ReadAndSettle(Feed({{"moregames", attributes}}));
    ASSERT_EQ(manager->MgImgList.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].link);
        if (!entries[i].reason) {
            EXPECT_FALSE(manager->MgImgList[i].texture.empty());
            continue;
        }
        EXPECT_TRUE(manager->MgImgList[i].texture.empty());
        // The link appears in one log line, and the check after it looks for the reason.
        EXPECT_EQ(log.Count(entries[i].link), 1u);
        EXPECT_TRUE(log.Contains(entries[i].reason));
    }
    // Ten entries less the two that load, /good.png and /hop, leave eight without an image.
    EXPECT_EQ(log.Count("has no image"), 8u);
    std::vector<std::string> asked = server->Requests();
    // Index order; the loop is asked once plus its few redirects; the file redirect is never followed.
    ASSERT_GE(asked.size(), 9u);
    // The loop's repeated requests sit in the middle and their number may vary, so the fixed order
    // is compared from both ends.
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 6),
              (std::vector<std::string>{"/good.png", "/missing.png", "/slow.png", "/huge.png",
                                        "/truncated.png", "/loop"}));
    EXPECT_LE(std::count(asked.begin(), asked.end(), "/loop"), 4);
    // /good.jpg is not an entry of this feed; its request comes from following the redirect of
    // /hop, which is how that entry gets its image.
    EXPECT_EQ(std::vector<std::string>(asked.end() - 4, asked.end()),
              (std::vector<std::string>{"/tofile", "/bomb.png", "/hop", "/good.jpg"}));
    std::filesystem::remove(local);
}

TEST_F(FeedThreads, FileImageLinksLoadOnlyFromAFeedTheGameWasGiven) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "promo-file-feed";
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "a.png", std::ios::binary);
        out << promotest::Png(4, 4);
    }
    std::string feed = Feed({{"iconpromo", {{"iconimg1", "a.png"}, {"iconLinkto1", "market://a"}}}});
    std::string base = "file://" + (dir / "feed.xml").string();
    // The base address is a local file and file links are allowed, so a.png resolves to the image
    // written above.
    ASSERT_TRUE(reader->ReadFeed(feed, base, /*fileLinksAllowed=*/true));
    e.RunFrames(5);
    ASSERT_EQ(manager->Iconlist.size(), 1u);
    EXPECT_FALSE(manager->Iconlist[0].texture.empty()) << "a relative link resolves next to the feed";
    // The list keeps the link as the feed wrote it; the resolved address is used only for the
    // download.
    EXPECT_EQ(manager->IconLinkList[0], "a.png");

    engine::LogCapture log;
    // The same text is read again with a web address as its base. a.png now points at the server,
    // which yields no image, and the one loaded by the first read must not linger.
    ASSERT_TRUE(reader->ReadFeed(feed, Url("/feed.xml"), /*fileLinksAllowed=*/false));
    ASSERT_TRUE(promotest::Settle(e));
    EXPECT_TRUE(manager->Iconlist[0].texture.empty());
    EXPECT_TRUE(log.Contains(Url("/a.png"))) << "relative to a web feed, it stays on the web";
    std::filesystem::remove_all(dir);
}

// A headless frame never waits on the web: a link whose server does not answer leaves its entry
// pending while the game runs on, frame after frame, as fast as without it.
TEST_F(FeedThreads, AnUnresponsiveLinkNeverHoldsUpAFrame) {
    auto& limits = promotion::PromoDownloader::Of(e).limits;
    // Raised from the 400 ms of SetUp, so that the unanswered request does not time out and free
    // the chain during the 120 frames.
    limits.connectTimeoutMs = limits.totalTimeoutMs = 30000;
    ASSERT_TRUE(reader->ReadFeed(Feed({{"iconpromo",
                                        {{"iconimg1", Url("/hang.png")},
                                         {"iconimg2", Url("/good.png")},
                                         {"iconLinkto1", "market://a"},
                                         {"iconLinkto2", "market://b"}}}}),
                                 Url("/feed.xml"), false));
    const auto asked = [&] { return !server->Requests().empty(); };
    // Waits in real time, for up to 2000 sleeps of 1 ms, without running a frame. The first
    // download is therefore started by ReadFeed itself, and the frames below begin with the
    // request already at the server.
    for (int i = 0; i < 2000 && !asked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(asked());
    const long long before = e.frameCount();
    e.RunFrames(120);
    EXPECT_EQ(e.frameCount() - before, 120);
    // Only the hanging image is pending; the second is not requested until the first has ended.
    EXPECT_EQ(promotion::PromoDownloader::Of(e).pending(), 1u);
    EXPECT_TRUE(manager->Iconlist[0].texture.empty()) << "the frames waited for the server";
    EXPECT_EQ(server->Requests(), (std::vector<std::string>{"/hang.png"})) << "the chain waits its turn";
}

// A feed read from files completes on the same frame every run: a headless frame waits for the
// file lane, whose reads cannot hang.
TEST(FileFeedThreads, AFileFeedArrivesOnTheSameFrameEveryRun) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "promo-same-frame";
    std::filesystem::create_directories(dir);
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        std::ofstream out(dir / name, std::ios::binary);
        out << promotest::Png(32, 32);
    }
    const std::string feed = Feed({{"iconpromo",
                                    {{"iconimg1", "a.png"},
                                     {"iconimg2", "b.png"},
                                     {"iconimg3", "c.png"},
                                     {"iconLinkto1", "market://a"},
                                     {"iconLinkto2", "market://b"},
                                     {"iconLinkto3", "market://c"}}}});
    std::vector<long long> frames;
    for (int run = 0; run < 3; ++run) {
        // A new engine per run starts the frame count afresh and shares no textures or downloads
        // with the run before.
        engine::Engine local;
        auto& localManager = local.CreateObject("Promo").AddComponent<AdManager>();
        auto& localReader = local.CreateObject("Feed").AddComponent<XMLReader>();
        // The loop below waits for this flag, so it must start out false whatever its default is.
        localManager.IconLoaded = false;
        ASSERT_TRUE(localReader.ReadFeed(feed, "file://" + (dir / "feed.xml").string(), true));
        while (!localManager.IconLoaded && local.frameCount() < 100) local.Tick();
        frames.push_back(local.frameCount());
    }
    // Proves that the loop ended because the set loaded and not at the cap of 100 frames. Without
    // this, three runs that never finished would also agree with each other.
    EXPECT_LT(frames[0], 100);
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
    std::filesystem::remove_all(dir);
}

// The menu with --promo-feed: the feed replaces the bundled icons on the panel, or, when it cannot
// be fetched, the bundled catalogue stays.
TEST(MenuFeedThreads, TheMenuPanelShowsTheFeedOrKeepsTheBundledCatalogue) {
    // Created outside the loop, so it outlives both engines and the downloads they start.
    promotest::LoopbackServer server;
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        engine::Engine e;
        // The feed address is set before the panel is built. /missing.png answers with a 404,
        // which serves here as the feed that cannot be fetched.
        promotion::SetCommandLineFeed(e, server.Url(reachable ? "/menu-feed.xml" : "/missing.png"));
        engine::GameObject& slot = e.CreateObject("MoreGamesPanel");
        engine::LogCapture log;
        engine::GameObject& panelObject = promotion::BuildMoreGamesPanel(e, slot.transform());
        auto& panel = *panelObject.GetComponent<promotion::MoreGamesPanel>();
        // After one frame the panel already shows the bundled games, so it does not stay empty
        // while the feed is on its way.
        e.RunFrames(1);
        EXPECT_EQ(panel.slots[0].link, "market://details?id=com.Morvalen.SkyDash") << "bundled first";
        ASSERT_TRUE(promotest::Settle(e));
        if (reachable) {
            EXPECT_EQ(panel.slots[0].link, "market://details?id=fed.one");
            EXPECT_EQ(panel.slots[1].link, "market://details?id=fed.two");
            // The feed replaces the catalogue as a whole: the third slot is hidden and does not
            // keep its bundled game.
            EXPECT_FALSE(panel.slots[2].object->activeSelf()) << "two games in the feed";
            EXPECT_FALSE(panel.slots[0].image->sprite.texture.empty());
        } else {
            EXPECT_TRUE(log.Contains("the bundled catalogue stays"));
            // The third slot still has its bundled link, so the failed download changed nothing
            // here.
            EXPECT_EQ(panel.slots[2].link, "market://details?id=com.Morvalen.NeonDrift");
        }
    }
}

}  // namespace
