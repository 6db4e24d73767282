/*
 * Small builders for scenes to call: a UI rectangle, the sound manager's object and a confetti
 * burst. Each creates its own object and sets it up; the sound clips come from the engine's
 * SoundBank.
 */
#include "content/ScenePieces.h"

#include "content/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/present/AudioSource.h"
#include "menus/SoundManager.h"

namespace content {

engine::RectTransform& AnchoredRect(engine::Engine& e, std::string name, engine::Transform& parent,
                                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = e.CreateObject(std::move(name), &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    // One point serves as both anchors and the pivot, so `size` is the full size and `position` an
    // inset: anchor (1, 1) with position (-20, -20) leaves 20 units to the parent's edges.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

void AddSoundManager(engine::Engine& e) {
    const SoundClips& clips = SoundBank::Of(e).clips();
    engine::GameObject& o = e.CreateObject("SoundManager");
    auto& sounds = o.AddComponent<menus::SoundManager>();
    // An entry's place here becomes its index in `audioSource`, so the order has to follow
    // SoundManager's own.
    const Clip roles[menus::SoundManager::kSourceCount] = {
        clips.menuMusic, clips.levelMusic, clips.levelEnd, clips.button, clips.boost, clips.levelFailed};
    for (int k = 0; k < menus::SoundManager::kSourceCount; ++k) {
        auto& source = o.AddComponent<engine::AudioSource>();
        source.clip = roles[k];
        // Entries up to and including LevelMusic loop, so the music has to stay at the front of
        // the table.
        source.loop = k <= menus::SoundManager::LevelMusic;
        sounds.audioSource[static_cast<size_t>(k)] = &source;
    }
}

engine::ParticleSystem& Confetti(engine::Engine& e, engine::Transform& parent, const char* name) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.main.loop = false;
    ps.main.duration = 1.f;
    ps.main.startLifetime = {1.5f, 2.5f};
    ps.main.startSpeed = {2.f, 5.f};
    ps.main.startSize = 0.12f;
    ps.main.gravityModifier = 0.4f;
    // Holds one burst of 120 and 80 of a second one fired while the first is still alive.
    ps.main.maxParticles = 200;
    ps.emission.rateOverTime = 0.f;
    ps.emission.SetBursts({{0.f, 120}});
    ps.shape.shape = engine::ShapeType::Sphere;
    ps.shape.radius = 0.5f;
    return ps;
}

}  // namespace content
