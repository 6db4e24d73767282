#pragma once
// Pieces that several scenes build the same way.
#include "engine/core/Engine.h"
#include "engine/present/ParticleSystem.h"

namespace content {

// The sound manager with its six sources (menu music, level music, level end, button, boost,
// level failed; the two music sources loop), playing the sound bank's clips.
void AddSoundManager(engine::Engine& e);

// A one-shot burst of 120 confetti pieces under `parent`.
engine::ParticleSystem& Confetti(engine::Engine& e, engine::Transform& parent, const char* name = "Confetti");

}  // namespace content
