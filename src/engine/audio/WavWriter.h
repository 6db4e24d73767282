#pragma once
// Writes 16-bit PCM to a WAV file. The header is rewritten after every block of samples, so a run
// cut off at any moment (a signal, a crash) leaves a file whose header is valid for what it holds.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class WavWriter {
public:
    // nullptr and `error` (the system's reason) when the file cannot be created.
    static std::unique_ptr<WavWriter> Create(const std::string& path, int sampleRate, int channels,
                                             std::string& error);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends interleaved samples; false (logged once) when the disk refuses them.
    bool Write(std::span<const int16_t> samples);
    uint64_t dataBytes() const { return dataBytes_; }
    const std::string& path() const { return path_; }

private:
    WavWriter(int fd, std::string path, int sampleRate, int channels);
    bool WriteHeader();
    int fd_;
    std::string path_;
    int sampleRate_, channels_;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace engine
