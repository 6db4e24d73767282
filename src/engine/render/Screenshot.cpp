/*
 * Turns the bound read framebuffer into a top-down, opaque RGBA image and writes such an image to
 * disk as PNG through stb.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/GlLibrary.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

FrameImage ReadFramebuffer(int width, int height) {
    FrameImage image;
    image.width = width;
    image.height = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    // Rows arrive unpadded, as the row size below assumes; the setting stays on the GL context
    // after the return.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from source row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row,
                    &image.rgba[static_cast<size_t>(y) * row]);
    // The window's alpha is whatever blending left there; a screenshot is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool WritePng(const FrameImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) {
        Log::Error("screenshot: nothing to write to {}", path);
        return false;
    }
    // The last argument is the stride in bytes, four per pixel.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("screenshot: cannot write {}", path);
        return false;
    }
    Log::Info("screenshot: wrote {} ({}x{})", path, image.width, image.height);
    return true;
}

}  // namespace engine
