#pragma once
// The PNG and JPEG decoders behind the downloader: libpng (its simplified reader) and
// libjpeg-turbo, both fuzzed by their makers and by the distributions that ship them. The picture's
// size comes from its header first, so that the caller can refuse it before a pixel is decoded.
// Every failure is a reason, never an exception or a jump out of the caller. Any thread.
#include <cstddef>
#include <string>
#include <vector>

namespace promotion::image {

enum class Format { Png, Jpeg };

struct Header {
    Format format = Format::Png;
    int width = 0, height = 0;
};

// false, with why, when the bytes are not a PNG or a JPEG whose header reads.
bool ReadHeader(const unsigned char* data, size_t length, Header& header, std::string& failure);
// RGBA pixels, rows top-down, of the picture whose header was read.
bool DecodeRgba(const unsigned char* data, size_t length, const Header& header,
                std::vector<unsigned char>& rgba, std::string& failure);

}  // namespace promotion::image
