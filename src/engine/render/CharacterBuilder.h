#pragma once
// The seventeen procedural characters, built from primitives: a rig of bone objects with mesh
// parts in each character's colours and props, an Animator with the runner controller, a
// CharacterRig that poses the bones, and a trail on each hand (off until a model turns it on).
// Headless-safe: it only makes objects and components.
#include <array>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

inline constexpr int kCharacterCount = 17;
// In roster order: amazon, baseball, bio-hazard suit, boxer, clown, flaty boss, footballer,
// goalkeeper, hero, hockey, karate, repairer, roller, skater, skier, tennis, volley.
inline constexpr std::array<std::string_view, kCharacterCount> kCharacterNames = {
    "amazon", "baseball", "biohazard", "boxer",  "clown",  "flatyboss", "footballer", "goalkeeper", "hero",
    "hockey", "karate",   "repairer",  "roller", "skater", "skier",     "tennis",     "volley"};

// An index outside 0..16 logs a warning and builds character 0. The root object is named after
// the character and stands with its feet at its origin, facing +Z.
GameObject& BuildCharacter(Engine& engine, int index, Transform* parent = nullptr);

}  // namespace engine
