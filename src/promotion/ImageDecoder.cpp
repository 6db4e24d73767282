#include "promotion/ImageDecoder.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <cstdio>

#include <csetjmp>
#include <cstring>

namespace promotion::image {
namespace {

bool IsPng(const unsigned char* data, size_t length) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return length >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool IsJpeg(const unsigned char* data, size_t length) {
    return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// decoding call, which then frees everything and reports the message.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->back, 1);
}

void IgnoreJpegMessage(j_common_ptr, int) {}

// A progressive JPEG may repeat its scans without end, each one a full pass over the picture: a
// few kilobytes could keep the worker busy for minutes. Real pictures have at most a few dozen.
constexpr int kMostJpegScans = 200;

void CountJpegScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMostJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMostJpegScans);
        std::longjmp(errors->back, 1);
    }
}

// The whole of a JPEG's use of libjpeg: only plain data crosses the jump (no C++ object with a
// destructor lives in this frame), so the longjmp skips nothing that needs unwinding.
bool ReadJpeg(const unsigned char* data, size_t length, bool decode, int& width, int& height,
              unsigned char* rgba, size_t rgbaSize, char* failure, size_t failureSize) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = IgnoreJpegMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.back)) {
        std::snprintf(failure, failureSize, "%s", errors.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    if (!decode) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    info.out_color_space = JCS_EXT_RGBA;
    progress.progress_monitor = CountJpegScans;
    info.progress = &progress;
    jpeg_start_decompress(&info);
    const size_t row = static_cast<size_t>(info.output_width) * 4;
    if (static_cast<int>(info.output_width) != width || static_cast<int>(info.output_height) != height ||
        row * info.output_height != rgbaSize) {
        std::snprintf(failure, failureSize, "the decoded size differs from the header's");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = rgba + static_cast<size_t>(info.output_scanline) * row;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool ReadHeader(const unsigned char* data, size_t length, Header& header, std::string& failure) {
    if (IsPng(data, length)) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, data, length)) {
            failure = png.message;
            png_image_free(&png);
            return false;
        }
        header = {Format::Png, static_cast<int>(png.width), static_cast<int>(png.height)};
        png_image_free(&png);
        return true;
    }
    if (IsJpeg(data, length)) {
        char message[JMSG_LENGTH_MAX];
        int width = 0, height = 0;
        if (!ReadJpeg(data, length, false, width, height, nullptr, 0, message, sizeof message)) {
            failure = message;
            return false;
        }
        header = {Format::Jpeg, width, height};
        return true;
    }
    failure = "neither a PNG nor a JPEG";
    return false;
}

bool DecodeRgba(const unsigned char* data, size_t length, const Header& header,
                std::vector<unsigned char>& rgba, std::string& failure) {
    rgba.assign(static_cast<size_t>(header.width) * static_cast<size_t>(header.height) * 4, 0);
    if (header.format == Format::Jpeg) {
        char message[JMSG_LENGTH_MAX];
        int width = 0, height = 0;
        if (!ReadJpeg(data, length, true, width, height, rgba.data(), rgba.size(), message, sizeof message)) {
            failure = message;
            return false;
        }
        return true;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, length)) {
        failure = png.message;
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    if (static_cast<int>(png.width) != header.width || static_cast<int>(png.height) != header.height ||
        PNG_IMAGE_SIZE(png) != rgba.size()) {
        failure = "the decoded size differs from the header's";
        png_image_free(&png);
        return false;
    }
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        failure = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace promotion::image
