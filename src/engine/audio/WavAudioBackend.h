#pragma once
// The mixer recorded to a WAV file on the game's frame clock: each frame mixes its real frame time
// × 48000 samples, the fraction carried to the next frame, so the same run gives the same bytes.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/WavWriter.h"

namespace engine {

class WavAudioBackend : public Mixer {
public:
    // nullptr and `error` when the file cannot be created.
    static std::unique_ptr<WavAudioBackend> Create(const std::string& path, std::string& error,
                                                   MasterBus bus = {});

    void EndFrame(double realSeconds) override;
    long long framesWritten() const { return framesWritten_; }

private:
    WavAudioBackend(std::unique_ptr<WavWriter> writer, MasterBus bus);
    std::unique_ptr<WavWriter> writer_;
    double clock_ = 0.0;  // real seconds recorded
    long long framesWritten_ = 0;
    std::vector<int16_t> buffer_;
};

}  // namespace engine
