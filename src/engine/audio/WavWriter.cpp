/*
 * Writes a 44-byte WAV header followed by 16-bit samples, using positioned writes so the two never
 * depend on a shared file offset. Create opens the file and writes a header for zero samples; each
 * Write puts its block after the data counted in dataBytes_, then rewrites the header with the new
 * total. The first failed write sets failed_, which ends the recording.
 */
#include "engine/audio/WavWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// 12 bytes of RIFF preamble, 24 of format chunk and 8 of data chunk header.
constexpr size_t kHeaderBytes = 44;
// A RIFF size is 32 bits: past this a recording stops growing (about 6 hours at 48 kHz stereo).
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

// WAV fields are little-endian, so the low byte goes first on any host: 0x1234 is stored as 34 12.
void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(v >> (8 * k));
}

// Writes at a fixed offset, or at the current file position when the offset is negative. A short
// write continues with the remainder and an interrupted one is retried.
bool WriteAll(int fd, const void* data, size_t bytes, off_t at) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (bytes > 0) {
        ssize_t n = at >= 0 ? pwrite(fd, p, bytes, at) : write(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
        if (at >= 0) at += n;
    }
    return true;
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Create(const std::string& path, int sampleRate, int channels,
                                             std::string& error) {
    // An existing file at this path is emptied.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<WavWriter> writer(new WavWriter(fd, path, sampleRate, channels));
    if (!writer->WriteHeader()) {
        error = std::strerror(errno);
        return nullptr;
    }
    return writer;
}

WavWriter::WavWriter(int fd, std::string path, int sampleRate, int channels)
    : fd_(fd), path_(std::move(path)), sampleRate_(sampleRate), channels_(channels) {}

WavWriter::~WavWriter() {
    WriteHeader();
    close(fd_);
}

bool WavWriter::WriteHeader() {
    std::array<uint8_t, kHeaderBytes> h{};
    auto data = static_cast<uint32_t>(dataBytes_);
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is 36 plus the data. The cap on the
    // data keeps this sum within 32 bits.
    Put32(h.data() + 4, static_cast<uint32_t>(kHeaderBytes - 8) + data);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h.data() + 16, 16);
    Put16(h.data() + 20, 1);  // PCM
    Put16(h.data() + 22, static_cast<uint16_t>(channels_));
    Put32(h.data() + 24, static_cast<uint32_t>(sampleRate_));
    // Bytes per second: 48000 Hz in stereo gives 48000 × 2 × 2 = 192000.
    Put32(h.data() + 28, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    Put16(h.data() + 32, static_cast<uint16_t>(channels_ * 2));
    Put16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    Put32(h.data() + 40, data);
    return WriteAll(fd_, h.data(), h.size(), 0);
}

bool WavWriter::Write(std::span<const int16_t> samples) {
    if (failed_) return false;
    size_t bytes = samples.size_bytes();
    // A block that would cross the limit is dropped whole, and the call still succeeds.
    if (dataBytes_ + bytes > kMaxDataBytes) bytes = 0;
    // Little-endian on every platform the game runs on: the samples go out as they are.
    // The data first, then the header that counts it: a cut between the two leaves a valid file.
    if (!WriteAll(fd_, samples.data(), bytes, static_cast<off_t>(kHeaderBytes + dataBytes_)) ||
        (dataBytes_ += bytes, !WriteHeader())) {
        // Later calls return at the top, without touching the file or logging again.
        failed_ = true;
        Log::Error("audio out: cannot write {} ({})", path_, std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
