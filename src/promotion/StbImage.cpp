#include "promotion/StbImage.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Only the two formats the feed promises; everything else is refused before decoding.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace promotion::stb {
namespace {

// This stb_image does not check that a JPEG's Huffman table holds at most 256 codes and writes past
// its arrays when one claims more. stb looks for markers leniently (it skips stray bytes), so every
// DHT marker anywhere in the file is checked, table by table; a valid file has at most a few.
bool JpegHuffmanTablesFit(const unsigned char* data, int length) {
    auto at = [&](long i) { return i < length ? data[i] : 0; };
    for (long i = 0; i + 1 < length; ++i) {
        if (data[i] != 0xFF || data[i + 1] != 0xC4) continue;
        long end = i + 2 + ((at(i + 2) << 8) | at(i + 3));
        for (long t = i + 4; t < end && t < length;) {
            int codes = 0;
            for (int k = 0; k < 16; ++k) codes += at(t + 1 + k);
            if (codes > 256) return false;
            t += 17 + codes;
        }
    }
    return true;
}

uint32_t Be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// stb reserves a PNG chunk's claimed length before reading it, and inflates the pixel data into a
// buffer it doubles without bound, so a few kilobytes can ask for gigabytes whatever the header
// says. Here every chunk must fit in the file, and the data is inflated first into a small scratch
// buffer, counting: more than the header's picture needs is refused.
bool PngInflatesWithinItsHeader(const unsigned char* data, int length) {
    if (length < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return true;  // stb refuses it
    const uint64_t width = Be32(data + 16), height = Be32(data + 20);
    const uint64_t depth = data[24], colour = data[25];
    const uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    // Rows with their filter byte, and room for the seven passes of an interlaced picture.
    const uint64_t rowBytes = (width * channels * depth + 7) / 8 + 1;
    const uint64_t limit = 2 * height * rowBytes + 7 * 2 * height + 1024;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    std::vector<unsigned char> scratch(64 * 1024);
    uint64_t produced = 0;
    bool within = true, ended = false;
    for (long at = 8; within && !ended && at + 12 <= length;) {
        const uint32_t chunk = Be32(data + at);
        // A chunk longer than the file: stb would reserve its length before finding it short.
        if (chunk > static_cast<uint32_t>(length) || at + 12 + static_cast<long>(chunk) > length) {
            within = false;
            break;
        }
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            z.next_in = const_cast<unsigned char*>(data + at + 8);
            z.avail_in = chunk;
            while (z.avail_in > 0 && within) {
                z.next_out = scratch.data();
                z.avail_out = static_cast<uInt>(scratch.size());
                int rc = inflate(&z, Z_NO_FLUSH);
                produced += scratch.size() - z.avail_out;
                within = produced <= limit;
                if (rc == Z_STREAM_END) ended = true;
                if (rc != Z_OK || ended) break;
            }
        }
        at += 12 + static_cast<long>(chunk);
    }
    inflateEnd(&z);
    return within;
}

// stb decodes as PNG only a file that starts with the exact signature; anything else it tries as a
// JPEG (whose markers it finds past stray bytes), so anything else gets the table check.
bool IsPng(const unsigned char* data, int length) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return length >= 8 && std::memcmp(data, kPng, 8) == 0;
}

bool Decodable(const unsigned char* data, int length) {
    return IsPng(data, length) ? PngInflatesWithinItsHeader(data, length)
                               : JpegHuffmanTablesFit(data, length);
}

}  // namespace

bool Info(const unsigned char* data, int length, int& width, int& height, int& channels,
          const char*& failure) {
    // Reading a JPEG's header already builds the tables that come before the frame (a PNG's reads
    // only its first chunk).
    if (!IsPng(data, length) && !JpegHuffmanTablesFit(data, length)) {
        failure = "a Huffman table with more than 256 codes, or more pixel data than its size";
        return false;
    }
    if (stbi_info_from_memory(data, length, &width, &height, &channels)) return true;
    failure = stbi_failure_reason();
    return false;
}

unsigned char* LoadRgba(const unsigned char* data, int length, int& width, int& height,
                        const char*& failure) {
    if (!Decodable(data, length)) {
        failure = "a Huffman table with more than 256 codes, or more pixel data than its size";
        return nullptr;
    }
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) failure = stbi_failure_reason();
    return pixels;
}

void Free(unsigned char* pixels) {
    stbi_image_free(pixels);
}

}  // namespace promotion::stb
