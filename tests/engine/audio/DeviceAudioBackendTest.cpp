#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/present/AudioSource.h"

using namespace engine;

namespace {

// The test main picks SDL's dummy driver, which runs a real audio thread calling the callback.
TEST(DeviceAudioThreads, TheDeviceMixesOnItsOwnThreadAndOneShotsEnd) {
    auto device = DeviceAudioBackend::Open();
    ASSERT_NE(device, nullptr);
    std::vector<float> clip(4410);
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    VoiceId shot = device->Play({clip, 44100, &clip}, 1.f, false);
    VoiceId loop = device->Play({clip, 44100, &clip}, 0.5f, true);
    ASSERT_GE(shot, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->IsPlaying(shot) && std::chrono::steady_clock::now() < deadline) {
        device->SetVolume(loop, 0.3f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(device->IsPlaying(shot)) << "the 0.1 s one-shot ended on the device's thread";
    EXPECT_TRUE(device->IsPlaying(loop));
    // It ended inside the callback that mixed its 4800th frame (counted when that callback returns).
    EXPECT_GE(device->framesRendered(), 4800 - 1024);
    device->Stop(loop);
    device.reset();  // closes the device while a voice may still be mixed: no race, no leak
}

// The engine goes while the device still mixes a clip made on first play, again and again: the
// teardown (device closed before the clips go) stays clean under the sanitizers.
TEST(DeviceAudioThreads, AnEngineTornDownMidSoundClosesTheDeviceFirst) {
    for (int round = 0; round < 5; ++round) {
        Engine engine;
        auto device = DeviceAudioBackend::Open();
        ASSERT_NE(device, nullptr);
        DeviceAudioBackend& mixer = *device;
        engine.AddSystem(std::make_unique<AudioSystem>(engine, std::move(device)));
        AudioSource& source = engine.CreateObject("music").AddComponent<AudioSource>();
        source.clip = AudioClip::Deferred("loop", 44100, [] {
            std::vector<float> s(44100);
            for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.02f * static_cast<float>(i));
            return s;
        });
        source.loop = true;
        source.Play();
        engine.Tick();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mixer.framesRendered() < 2048 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_GE(mixer.framesRendered(), 2048);
    }
}

}  // namespace
