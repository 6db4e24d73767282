#pragma once
// Reads the frame just drawn (before the buffer swap) and writes it as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top-down
    // Pixel at (x, y) with y counted from the top.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The bound read framebuffer's colour, rows top-down.
FrameImage ReadFramebuffer(int width, int height);
// Logs and returns false when the file cannot be written.
bool WritePng(const FrameImage& image, const std::string& path);

}  // namespace engine
