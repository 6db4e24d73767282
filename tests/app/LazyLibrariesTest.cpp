// A headless run loads no window, font, GL or download library (they and the dozens they pull in
// were most of a headless start-up); a run with a window loads them when the window opens. The
// dynamic loader's own trace (LD_DEBUG=files) lists every library a process opens.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string LibrariesOpenedBy(const std::string& environment, const std::string& arguments) {
    std::string command =
        environment + " LD_DEBUG=files " + std::string(PARKOUR_EXECUTABLE) + " " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

TEST(LazyLibraries, AHeadlessRaceOpensNoneAndAWindowOpensThem) {
    fs::path dir = fs::temp_directory_path() / ("parkour-lazy-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const char* lazy[] = {"libSDL2-2.0", "libSDL2_ttf", "libepoxy", "libcurl"};

    std::string headless =
        LibrariesOpenedBy("", "--headless --quiet --level 1 --frames 120 --data-dir " + (dir / "a").string());
    // libc is shared in every build: its line shows that the trace works.
    ASSERT_NE(headless.find("file=libc.so.6"), std::string::npos) << "no loader trace:\n" << headless;
    for (const char* library : lazy)
        EXPECT_EQ(headless.find(std::string("file=") + library), std::string::npos)
            << library << " in a headless run";

    std::string windowed =
        LibrariesOpenedBy("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                          "--quiet --level 1 --frames 3 --screenshot " + (dir / "shot.png").string() +
                              " --data-dir " + (dir / "b").string());
    for (const char* library : {"libSDL2-2.0", "libSDL2_ttf", "libepoxy"})
        EXPECT_NE(windowed.find(std::string("file=") + library), std::string::npos)
            << library << " with a window";
    fs::remove_all(dir);
}

}  // namespace
