/*
 * Opens SDL's default output for the mixer and falls back to a silent backend when that fails.
 * Open builds the object, gives SDL its address as the callback argument and unpauses the device
 * last. From then on SDL's audio thread runs Callback, which feeds Render, until the destructor
 * closes the device.
 */
#include "engine/audio/DeviceAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {

std::unique_ptr<AudioBackend> OpenAudioBackend() {
    if (auto device = DeviceAudioBackend::Open()) return device;
    return std::make_unique<SilentAudioBackend>();
}

std::unique_ptr<DeviceAudioBackend> DeviceAudioBackend::Open(MasterBus bus) {
    if (!sdl_library::Load()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no sound device ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<DeviceAudioBackend> backend(new DeviceAudioBackend(bus));
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = 512;  // ~11 ms a buffer
    want.callback = &DeviceAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->device_ == 0) {
        Log::Warning("no sound device ({}); sound is off", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Log::Info("sound on {} at {} Hz, {} channels, {} frames a buffer", SDL_GetCurrentAudioDriver(), have.freq,
              have.channels, have.samples);
    // SDL opens a device paused, so the first callback comes after this call, when device_ is
    // already set.
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

DeviceAudioBackend::~DeviceAudioBackend() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    // SDL counts bytes over both channels: a buffer of 512 stereo frames is 2048 bytes, so Render
    // gets 1024 samples.
    static_cast<DeviceAudioBackend*>(self)->Render({samples, static_cast<size_t>(bytes) / sizeof(int16_t)});
}

}  // namespace engine
