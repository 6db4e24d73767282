/*
 * Checks WAV output at two levels: WavWriter, which must leave a valid file after each block, and
 * WavAudioBackend, which turns frame times into samples. The files are read back as raw bytes and
 * compared with the header fields and sizes worked out by hand. Stereo 16-bit sound takes 4 bytes
 * per frame after a 44-byte header, and the size checks rest on that. Backend files are read after
 * the backend or its engine is gone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Engine.h"
#include "engine/present/AudioSource.h"

using namespace engine;

namespace {

// The process id in the name keeps test processes running at once from writing the same file.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
}

// A file that cannot be opened gives an empty vector, which the size checks of the callers then
// catch.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads little-endian. The top byte is cast before the shift so that values from 0x80 up do not
// land in the sign bit of an int.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A header is valid for what the file holds: RIFF size = file - 8, data size = file - 44.
void ExpectValidHeader(const std::string& path, uint32_t rate, uint16_t channels) {
    auto b = ReadAll(path);
    // Leaves this helper only, not the calling test, and keeps the reads below within the buffer.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(Get32(b, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(b[20] | b[21] << 8, 1);  // PCM
    EXPECT_EQ(b[22] | b[23] << 8, channels);
    EXPECT_EQ(Get32(b, 24), rate);
    // Bytes per second: 48000 * 2 channels * 2 bytes = 192000.
    EXPECT_EQ(Get32(b, 28), rate * channels * 2);
    EXPECT_EQ(b[34] | b[35] << 8, 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(Get32(b, 40), b.size() - 44);
}

TEST(WavWriterTest, TheHeaderIsValidAfterEveryBlockNotOnlyAtTheEnd) {
    std::string path = TempPath("blocks.wav");
    std::string error;
    auto writer = WavWriter::Create(path, 48000, 2, error);
    ASSERT_NE(writer, nullptr) << error;
    ExpectValidHeader(path, 48000, 2);
    // Counts single samples, not frames: 1600 values are 800 stereo frames or 3200 bytes, so three
    // blocks make 9600.
    std::vector<int16_t> block(1600, 1234);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(writer->Write(block));
        // Read while the writer is still open, as after a kill.
        ExpectValidHeader(path, 48000, 2);
    }
    EXPECT_EQ(writer->dataBytes(), 3u * 1600 * 2);
    writer.reset();
    ExpectValidHeader(path, 48000, 2);
    std::filesystem::remove(path);
}

TEST(WavWriterTest, APathThatCannotBeWrittenIsRefusedWithTheReason) {
    // The first path lies in a folder that does not exist, the second is itself a folder.
    const std::string paths[] = {"/no/such/folder/out.wav", std::filesystem::temp_directory_path().string()};
    for (const std::string& path : paths) {
        std::string error;
        EXPECT_EQ(WavWriter::Create(path, 48000, 2, error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

// The recording follows the frame clock: frame time x 48000 per frame, the fraction carried.
TEST(WavAudioBackendTest, EachFrameWritesItsShareOfSamplesWithTheFractionCarried) {
    struct Case {
        double frameDt;
        int frames;
    };
    // The first case gives 800 samples per frame, the others a fraction. At 0.0123 s a frame is
    // worth 590.4 samples; dropping the 0.4 each time would end at 59000 instead of 59040, far
    // outside the tolerance of 1.
    for (Case c : {Case{1.0 / 60.0, 60}, Case{1.0 / 7.0, 7}, Case{0.0123, 100}}) {
        std::string path = TempPath("clock.wav");
        std::string error;
        auto backend = WavAudioBackend::Create(path, error);
        ASSERT_NE(backend, nullptr) << error;
        for (int k = 0; k < c.frames; ++k) backend->EndFrame(c.frameDt);
        // The small addition keeps a product that lands just under a whole number from being
        // floored one too low.
        auto expected = static_cast<long long>(std::floor(c.frameDt * c.frames * 48000 + 1e-6));
        EXPECT_NEAR(static_cast<double>(backend->framesWritten()), static_cast<double>(expected), 1.0)
            << c.frameDt;
        backend.reset();
        // While the backend is open the count may be off by one, but the closed file must match to
        // the frame.
        EXPECT_EQ(std::filesystem::file_size(path), 44u + static_cast<uintmax_t>(expected) * 4u) << c.frameDt;
        std::filesystem::remove(path);
    }
}

// A run recorded twice gives the same bytes; the sound of a source is in the file.
TEST(WavAudioBackendTest, TheSameRunGivesTheSameBytes) {
    // The engine is local to the lambda, so it and its backend are gone on return, before the file
    // is read.
    auto record = [](const std::string& path) {
        Engine engine;
        std::string error;
        engine.AddSystem(std::make_unique<AudioSystem>(engine, WavAudioBackend::Create(path, error)));
        std::vector<float> tone(44100);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.8f * std::sin(0.03f * static_cast<float>(i));
        AudioSource& source = engine.CreateObject("music").AddComponent<AudioSource>();
        source.clip = AudioClip::Create("tone", tone);
        source.loop = true;
        source.Play();
        for (int k = 0; k < 90; ++k) {
            // One-shots overlap the loop while the volume falls from 1 to 0.11, so starting voices
            // and gliding volumes must repeat exactly too.
            if (k % 10 == 0) source.PlayOneShot(source.clip, 0.7f);
            source.SetVolume(1.f - static_cast<float>(k) / 100.f);
            engine.Tick();
        }
    };
    std::string a = TempPath("a.wav"), b = TempPath("b.wav");
    record(a);
    record(b);
    auto bytes = ReadAll(a);
    EXPECT_EQ(bytes, ReadAll(b));
    // 90 ticks at 60 per second are 1.5 s, or 72000 frames at 48000 Hz.
    ASSERT_EQ(bytes.size(), 44u + 72000u * 4u);  // 1.5 s
    int peak = 0;
    // Starts behind the header and joins two bytes, low one first, into a signed sample.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8))));
    EXPECT_GT(peak, 10000);
    // Below full scale, so the loud overlap was not clipped.
    EXPECT_LT(peak, 32767);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

}  // namespace
