#include "engine/audio/WavAudioBackend.h"

#include <cmath>

namespace engine {

std::unique_ptr<WavAudioBackend> WavAudioBackend::Create(const std::string& path, std::string& error,
                                                         MasterBus bus) {
    auto writer = WavWriter::Create(path, kSampleRate, kChannels, error);
    if (!writer) return nullptr;
    return std::unique_ptr<WavAudioBackend>(new WavAudioBackend(std::move(writer), bus));
}

WavAudioBackend::WavAudioBackend(std::unique_ptr<WavWriter> writer, MasterBus bus)
    : Mixer(bus), writer_(std::move(writer)), buffer_(static_cast<size_t>(kSampleRate / 10) * kChannels) {}

void WavAudioBackend::EndFrame(double realSeconds) {
    if (!(realSeconds > 0.0)) return;
    // The samples due by the clock so far, less those written: the fraction carries over. The
    // tiny allowance keeps a clock that sums to a whole number of samples from losing one to
    // rounding (60 frames of 1/60 s are 48000 samples, not 47999).
    clock_ += realSeconds;
    auto due = static_cast<long long>(std::floor(clock_ * kSampleRate + 1e-6));
    if (due <= framesWritten_) return;
    auto frames = static_cast<size_t>(due - framesWritten_);
    size_t samples = frames * kChannels;
    if (buffer_.size() < samples) buffer_.resize(samples);
    std::span<int16_t> block(buffer_.data(), samples);
    Render(block);
    writer_->Write(block);
    framesWritten_ += static_cast<long long>(frames);
}

}  // namespace engine
