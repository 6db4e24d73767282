#pragma once
// The mixer on the default output device: SDL's audio thread pulls 48 kHz 16-bit stereo from the
// mixer's Render through a callback (SDL converts if the device wants another format).
#include <memory>

#include "engine/audio/Mixer.h"

namespace engine {

class DeviceAudioBackend : public Mixer {
public:
    // nullptr (and the reason in the log) when no device opens.
    static std::unique_ptr<DeviceAudioBackend> Open(MasterBus bus = {});
    // Closes the device first: the callback has stopped before any clip data can go.
    ~DeviceAudioBackend() override;

private:
    explicit DeviceAudioBackend(MasterBus bus) : Mixer(bus) {}
    static void Callback(void* self, unsigned char* stream, int bytes);
    unsigned device_ = 0;
};

}  // namespace engine
