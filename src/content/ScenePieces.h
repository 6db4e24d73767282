#pragma once
// Pieces that several scenes build the same way.
#include "engine/core/Engine.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/RectTransform.h"

namespace content {

// The sound manager with its six sources (menu music, level music, level end, button, boost,
// level failed; the two music sources loop), playing the sound bank's clips.
void AddSoundManager(engine::Engine& e);

// A new object under `parent` with a rectangle of `size` anchored, and pivoted, at `anchor`.
engine::RectTransform& AnchoredRect(engine::Engine& e, std::string name, engine::Transform& parent,
                                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

// A one-shot burst of 120 confetti pieces under `parent`.
engine::ParticleSystem& Confetti(engine::Engine& e, engine::Transform& parent, const char* name = "Confetti");

}  // namespace content
