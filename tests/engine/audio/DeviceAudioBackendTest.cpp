#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/DeviceAudioBackend.h"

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

}  // namespace
