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
    double want = carry_ + realSeconds * kSampleRate;
    double whole = std::floor(want);
    carry_ = want - whole;
    auto frames = static_cast<size_t>(whole);
    size_t samples = frames * kChannels;
    if (buffer_.size() < samples) buffer_.resize(samples);
    std::span<int16_t> block(buffer_.data(), samples);
    Render(block);
    writer_->Write(block);
    framesWritten_ += static_cast<long long>(frames);
}

}  // namespace engine
