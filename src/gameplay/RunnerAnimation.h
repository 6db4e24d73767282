#pragma once
// The animation parameters every runner's controller provides (the player's and the opponents'),
// and a controller with them for character models built in code.
#include <string_view>

#include "engine/present/AnimatorController.h"

namespace gameplay::runner_animation {

// Hashed by the runners once, used every step.
inline constexpr std::string_view Grounded = "Grounded";
inline constexpr std::string_view LeftWall = "LeftWall";
inline constexpr std::string_view RightWall = "RightWall";
inline constexpr std::string_view FrontWall = "FrontWall";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Slide = "Slide";
// Addressed by name.
inline constexpr std::string_view JumpOverObstacles = "JumpOverObstacles";
inline constexpr std::string_view Vault = "Vault";
inline constexpr std::string_view RunJum = "RunJum";
inline constexpr std::string_view CanRun = "CanRun";
inline constexpr std::string_view RunVal = "RunVal";
inline constexpr std::string_view isOnZipline = "isOnZipline";
// Set by the character model component.
inline constexpr std::string_view NotMainMenu = "NotMainMenu";
inline constexpr std::string_view AnimationID = "AnimationID";

// Parameters above, with states Idle (default), Run, Jump, JumpOverObstacles, Vault and Slide
// entered by the triggers of those names.
engine::AnimatorController RunnerController();

}  // namespace gameplay::runner_animation
