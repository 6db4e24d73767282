#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Rendering tests get a real GL context without a display; nothing ever plays sound.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Tests read the log through LogCapture; keep the console quiet.
    engine::Log::SetConsole(false);
    return RUN_ALL_TESTS();
}
