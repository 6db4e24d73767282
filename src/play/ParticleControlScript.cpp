/*
 * Plays one burst of coins, leaves them to the effect for a second and then moves them itself
 * until the effect stops. Enabling the component starts the flight from the middle of the screen
 * to reachPos. Fly reads the particles on each pass, moves them toward the target and writes them
 * back, reusing the two vectors between runs.
 */
#include "play/ParticleControlScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/RectTransform.h"

namespace play {

void ParticleControlScript::Awake() {
    // The coins fly at the end of a race: their buffers are sized before it.
    if (auto* effect = gameObject().GetComponent<engine::ParticleSystem>()) {
        // A negative limit becomes 0 before the cast, which would otherwise ask for an enormous
        // reserve.
        size_t most = static_cast<size_t>(std::max(0, effect->main.maxParticles));
        particles_.reserve(most);
        starts_.reserve(most);
        effect->emission.bursts.reserve(1);
    }
}

void ParticleControlScript::OnEnable() {
    const engine::Application& app = engine().application();
    engine::Vec3 middle{static_cast<float>(app.screenWidth / 2), static_cast<float>(app.screenHeight / 2),
                        0.f};
    PlayControlledParticles(middle, reachPos.get());
}

void ParticleControlScript::PlayControlledParticles(engine::Vec3 position, engine::RectTransform* targetUI) {
    transform().SetPosition(position);
    finished_ = false;
    StartCoroutine(Fly(engine::Handle<engine::RectTransform>(targetUI)));
}

engine::Routine ParticleControlScript::Fly(engine::Handle<engine::RectTransform> target) {
    auto* effect = gameObject().GetComponent<engine::ParticleSystem>();
    if (!effect) {
        engine::Log::Warning("ParticleControlScript: '{}' has no particle effect", gameObject().name);
        co_return;
    }
    effect->emission.bursts.assign(1, engine::ParticleBurst{0.f, coinsCount});
    effect->Play();
    co_await engine::WaitForSeconds{1.f};
    effect->GetParticles(particles_);
    starts_.clear();
    for (const engine::Particle& p : particles_) starts_.push_back(p.position);
    while (effect->isPlaying()) {
        float dt = engine().deltaTime();
        effect->GetParticles(particles_);
        engine::Vec2 to = target ? target->GetWorldRect().center() : engine::Vec2(0.f);
        engine::Vec3 goal{to.x, to.y, 0.f};
        for (size_t k = 0; k < particles_.size(); ++k) {
            engine::Particle& p = particles_[k];
            // A particle with no recorded start uses its present position, so its steps shrink as
            // it nears the goal.
            engine::Vec3 from = k < starts_.size() ? starts_[k] : p.position;
            // Constant speed that covers the start distance in pTime: 300 units, pTime 1 and dt
            // 0.02 give steps of 6.
            float step = glm::length(engine::Vec2(goal.x - from.x, goal.y - from.y)) / pTime * dt;
            engine::Vec3 flat{p.position.x, p.position.y, 0.f};
            if (engine::math::Distance(flat, goal) < kArrived) p.startColor.a = 0.f;
            engine::Vec3 offset = goal - flat;
            float left = glm::length(offset);
            // Landing on the goal when it is within one step prevents overshooting, and the test
            // for 0 keeps the division away from a zero length.
            p.position = left <= step || left == 0.f ? goal : flat + offset / left * step;
            p.velocity = engine::Vec3(0.f);
        }
        effect->SetParticles(particles_);
        // Half of dt is added per pass, so the effect stops once the passes have summed to more
        // than one second.
        timer_ += dt * 0.5f;
        if (timer_ > 0.5f) effect->Stop();
        co_await engine::WaitForSeconds{std::max(dt * 0.5f, 0.f)};
    }
    // Cleared for the next run, as PlayControlledParticles does not reset it.
    timer_ = 0.f;
    finished_ = true;
    engine::Log::Info("Finished");
}

}  // namespace play
