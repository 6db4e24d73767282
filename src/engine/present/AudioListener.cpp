/*
 * Keeps one audio state per engine, holding the global pause, the volume and a list of registered
 * sources. The first request for it creates it and hands it to the engine. In its platform-events
 * step it moves the sources on by the unscaled frame time, and the free functions read and write
 * the state of the current engine.
 */
#include "engine/present/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/present/AudioSource.h"

namespace engine {

AudioState& AudioState::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<AudioState>()) return *s;
    auto state = std::unique_ptr<AudioState>(new AudioState(engine));
    AudioState& ref = *state;
    engine.AddSystem(std::move(state));
    return ref;
}

void AudioState::Register(AudioSource& source) {
    // A source that is already listed is not added again, since a second entry would advance it
    // twice per frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioState::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioState::PlatformEvents() {
    if (engine_->applicationPaused()) return;
    float dt = engine_->unscaledDeltaTime();
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i];
        if (pause && !s->ignoreListenerPause) continue;
        s->Advance(dt);
    }
}

namespace AudioListener {
bool pause() {
    return AudioState::Of(Engine::Current()).pause;
}
void SetPause(bool paused) {
    AudioState::Of(Engine::Current()).pause = paused;
}
float volume() {
    return AudioState::Of(Engine::Current()).volume;
}
void SetVolume(float v) {
    // NaN is dropped first because clamp would pass it through.
    if (!std::isnan(v)) AudioState::Of(Engine::Current()).volume = std::clamp(v, 0.f, 1.f);
}
}  // namespace AudioListener

}  // namespace engine
