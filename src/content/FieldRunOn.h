#pragma once
// How many opponents can finish a course. When the player finishes, the race is over and every
// runner stands still; this lets the opponents still on the course run on (resumed for them only)
// for up to `seconds` of game time and counts those that reach the flag, together with those that
// crossed it before the player. A measuring aid for the autoplay bot and the course tests, not part
// of a level's play: call it after the player's finish, in place of the end screens.
#include "engine/core/Engine.h"

namespace content {

struct FieldResult {
    int opponents = 0;
    int finishedBefore = 0;           // crossed the flag before the player
    int finishedAfter = 0;            // reached it while running on
    double firstAfterSeconds = -1.0;  // game seconds of run-on until the first of those arrived
    int finished() const { return finishedBefore + finishedAfter; }
};

FieldResult RunFieldHome(engine::Engine& engine, double seconds);

}  // namespace content
