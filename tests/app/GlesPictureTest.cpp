// A phone renders with OpenGL ES 3.0. The same scene drawn on the ES context and on the desktop
// context must give the same picture up to rasteriser rounding: anything the ES path lacks (a
// shader that does not compile as "#version 300 es", a desktop-only call) shows up as a broken or
// missing part of the picture, or as a run that fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

// Rasteriser rounding moves single pixels and edges a little; a missing feature changes whole
// regions. Both bounds were chosen well above what llvmpipe's two paths differ by (see the
// figures the test prints) and well below a missing texture, fog or UI layer.
constexpr double kMeanDifferenceLimit = 1.0;       // per channel, 0-255
constexpr double kChangedPixelShareLimit = 0.005;  // pixels off by more than 24 in a channel

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

int RunParkour(const std::string& arguments, std::string& output) {
    std::string command = std::string(PARKOUR_EXECUTABLE) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GlesPicture, TheEsContextDrawsWhatTheDesktopContextDraws) {
    const fs::path dir = fs::temp_directory_path() / ("parkour-gles-" + std::to_string(getpid()));
    fs::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The GL driver's own start-up allocations are not the program's leaks (the test binaries
    // suppress them by module; a sanitized program run here would report them).
    setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    struct Scene {
        const char* name;
        const char* arguments;
    };
    for (const Scene& scene :
         {Scene{"showcase", "--scene showcase --seconds 1.5"}, Scene{"level1", "--level 1 --seconds 4"}}) {
        SCOPED_TRACE(scene.name);
        Picture pictures[2];
        for (int es = 0; es < 2; ++es) {
            std::string png = (dir / (std::string(scene.name) + (es ? "-es.png" : "-gl.png"))).string();
            std::string output;
            int code =
                RunParkour(std::string(scene.arguments) + " --window 640x360 --quiet --data-dir " +
                               (dir / "data").string() + (es ? " --gles" : "") + " --screenshot " + png,
                           output);
            ASSERT_EQ(code, 0) << output;
            pictures[es] = Load(png);
            ASSERT_EQ(pictures[es].width, 640) << png;
        }
        ASSERT_EQ(pictures[0].rgb.size(), pictures[1].rgb.size());
        double sum = 0;
        size_t changed = 0;
        const size_t pixels = pictures[0].rgb.size() / 3;
        for (size_t i = 0; i < pixels; ++i) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int d = std::abs(pictures[0].rgb[i * 3 + c] - pictures[1].rgb[i * 3 + c]);
                sum += d;
                worst = std::max(worst, d);
            }
            if (worst > 24) ++changed;
        }
        const double mean = sum / (3.0 * static_cast<double>(pixels));
        const double share = static_cast<double>(changed) / static_cast<double>(pixels);
        std::printf("%s: mean difference %.4f, changed pixels %.4f%%\n", scene.name, mean, 100 * share);
        EXPECT_LE(mean, kMeanDifferenceLimit);
        EXPECT_LE(share, kChangedPixelShareLimit);
    }
    fs::remove_all(dir);
}

}  // namespace
