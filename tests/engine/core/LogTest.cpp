// The log's file sink appends every line with its level; a path that cannot be opened is refused
// and the sink stays as it was. Captures see lines even with the log switched off.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogTest, TheFileSinkAppendsEachLineWithItsLevel) {
    auto dir = std::filesystem::temp_directory_path() / ("log-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / "run.log";
    { std::ofstream(path) << "[info] earlier run\n"; }
    ASSERT_TRUE(Log::Enabled()) << "the log is on from the start";
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::Info("one {}", 1);
    Log::Warning("two");
    Log::Error("three");
    EXPECT_FALSE(Log::OpenFile((dir / "missing" / "x.log").string()));
    Log::Info("still to the first file");
    Log::SetEnabled(false);
    LogCapture capture;
    Log::Info("while off");
    Log::SetEnabled(true);
    Log::CloseFile();
    Log::Info("after closing");
    EXPECT_EQ(
        Read(path),
        "[info] earlier run\n[info] one 1\n[warning] two\n[error] three\n[info] still to the first file\n");
    EXPECT_TRUE(capture.Contains("while off"));
    EXPECT_EQ(capture.Count(LogLevel::Info), 2u);
    std::filesystem::remove_all(dir);
}

// On the console, info lines go to standard output as they are, the others to standard error with
// their level in front.
TEST(LogTest, TheConsoleSplitsInfoFromWarningsAndErrors) {
    Log::SetConsole(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("plain");
    Log::Warning("careful");
    Log::Error("broken");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    Log::SetConsole(false);
    EXPECT_EQ(out, "plain\n");
    EXPECT_EQ(err, "warning: careful\nerror: broken\n");
    LogCapture capture;
    Log::Warning("only this");
    EXPECT_FALSE(capture.Contains("absent"));
    EXPECT_EQ(capture.Count("only"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

}  // namespace
