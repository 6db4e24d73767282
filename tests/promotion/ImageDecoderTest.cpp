// Downloaded images are whatever a server sends. Each either decodes within the caps or fails with a
// reason: the header is read first, nothing larger than a surface draws is decoded, a hostile file
// cannot make the decoder reserve memory its picture does not need, and all the promotion images of
// a run together stay within their memory budget.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "promotion/PromoDownloader.h"
#include "promotion/PromoTestSupport.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' runtime watches every allocation; its header is not shipped with every compiler.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#define PARKOUR_ALLOCATION_HOOKS 1
#endif

namespace {

using promotion::DecodeImage;
using promotion::DownloadLimits;

#ifdef PARKOUR_ALLOCATION_HOOKS
// The largest single block asked for while the hooks watch (any thread).
std::atomic<size_t> g_largest{0};
void OnMalloc(const volatile void*, size_t size) {
    size_t now = g_largest.load(std::memory_order_relaxed);
    while (size > now && !g_largest.compare_exchange_weak(now, size, std::memory_order_relaxed)) {
    }
}
void OnFree(const volatile void*) {}
#endif

std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A PNG whose last chunk header, in the file's final bytes, claims two gigabytes of pixel data.
std::string PngWithAHugeChunkAtItsEnd() {
    std::string png = promotest::Png(4, 4);
    png.resize(png.size() - 12);  // without its IEND chunk
    return png + Be32(0x7FFFFFF0) + "IDAT";
}

// A baseline JPEG whose first Huffman table claims codes that are not there.
std::string JpegWithALyingHuffmanTable() {
    std::string jpeg = promotest::Jpeg(16, 16);
    size_t dht = jpeg.find("\xFF\xC4");
    if (dht != std::string::npos)
        for (size_t i = dht + 5; i < dht + 21 && i < jpeg.size(); ++i) jpeg[i] = static_cast<char>(0xFF);
    return jpeg;
}

std::string Half(const std::string& bytes) {
    return bytes.substr(0, bytes.size() / 2);
}

TEST(ImageDecoder, EveryImageDecodesWithinTheCapsOrFailsWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
        const char* reason;  // a fragment of the failure
    };
    const Case cases[] = {
        {"a PNG", promotest::Png(8, 4), true, ""},
        {"a JPEG", promotest::Jpeg(8, 8), true, ""},
        {"a PNG of the largest size a surface draws", promotest::Png(1024, 1024), true, ""},
        {"a header wider than a surface", promotest::PngClaiming(1025, 1), false, "1025x1 pixels"},
        {"a small file claiming 2048x2048", promotest::PngClaiming(2048, 2048), false, "2048x2048 pixels"},
        {"a PNG whose last chunk claims 2 GB", PngWithAHugeChunkAtItsEnd(), false, ""},
        {"a truncated PNG", Half(promotest::Png(64, 64)), false, "undecodable"},
        {"a JPEG whose Huffman table lies", JpegWithALyingHuffmanTable(), false, ""},
        {"a truncated JPEG header", promotest::Jpeg(8, 8).substr(0, 40), false, "not a usable"},
        {"a GIF", "GIF89a\x01\x00\x01\x00", false, "not a usable"},
        {"nothing", "", false, "not a usable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef PARKOUR_ALLOCATION_HOOKS
        g_largest = 0;
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
#endif
        promotion::DownloadResult r = DecodeImage(c.bytes, DownloadLimits{});
#ifdef PARKOUR_ALLOCATION_HOOKS
        __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
        // Nothing beyond the largest picture allowed (4 MB), twice over for the flip.
        EXPECT_LE(g_largest.load(), size_t{9} << 20);
#endif
        if (c.decodes) {
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.pixels.rgba.size(), static_cast<size_t>(r.pixels.width) * r.pixels.height * 4);
            continue;
        }
        // Without a reason either outcome will do (a lying Huffman table may decode into noise, the
        // pixels before a bogus last chunk are all there): what counts is no crash, overrun or
        // huge reservation.
        if (c.reason[0] == '\0') continue;
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST(ImageDecoder, RowsComeOutBottomUp) {
    promotion::DownloadResult r = DecodeImage(promotest::Png(8, 4), DownloadLimits{});
    ASSERT_TRUE(r.ok) << r.error;
    const auto& px = r.pixels.rgba;
    const size_t top = static_cast<size_t>(r.pixels.height - 1) * r.pixels.width * 4;
    EXPECT_EQ(px[top], 255);    // red on the top row, which textures keep last
    EXPECT_EQ(px[0 + 2], 255);  // blue at the bottom
}

TEST(ImageDecoder, TheImagesTogetherStayWithinTheirMemoryBudget) {
    const std::string png = promotest::Png(64, 64);
    const size_t each = 64 * 64 * 4;
    promotion::PromoImageBudget budget(3 * each + each / 2);
    engine::LogCapture log;
    int decoded = 0;
    for (int i = 0; i < 6; ++i) {
        promotion::DownloadResult r = DecodeImage(png, DownloadLimits{}, &budget);
        if (r.ok) {
            ++decoded;
        } else {
            EXPECT_NE(r.error.find("memory budget"), std::string::npos) << r.error;
        }
    }
    EXPECT_EQ(decoded, 3);
    EXPECT_EQ(budget.taken(), 3 * each);
    EXPECT_EQ(log.Count("memory budget"), 1u) << "said once, when first reached";
}

}  // namespace
