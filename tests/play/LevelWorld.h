/*
 * Builds a small level in its constructor: first the runners, then the manager, which gets their
 * parent object and a list of functions that create models. One tick at the end runs the first
 * frame with all of it in place. Tests then work through the raw pointers, which refer to objects
 * made in the engine member and so must not outlive the struct.
 */
#pragma once
// A player and its opponents under one parent, with a level controller that dresses them from plain
// models carrying the runner's animation controller.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "play/GameManager.h"

namespace play {

struct LevelWorld {
    engine::Engine e;
    GameManager* game = nullptr;
    gameplay::PlayerScript* player = nullptr;
    std::vector<gameplay::Enemy*> enemies;

    explicit LevelWorld(int opponents = 3) {
        engine::GameObject& runners = e.CreateObject("Runners");
        engine::GameObject& p = e.CreateObject("Player", &runners.transform());
        p.tag = "Player";
        p.AddComponent<engine::Rigidbody>();
        player = &p.AddComponent<gameplay::PlayerScript>();
        for (int k = 0; k < opponents; ++k) {
            engine::GameObject& o = e.CreateObject("Opponent", &runners.transform());
            o.tag = "Enemy";
            o.AddComponent<engine::Rigidbody>();
            enemies.push_back(&o.AddComponent<gameplay::Enemy>());
        }
        game = &e.CreateObject("GameManager").AddComponent<GameManager>();
        game->allPlayersTransform = &runners;
        // Seventeen entries give the indexes 0 to 16, the same range in which ProgressKeysTest
        // accepts a stored character.
        for (int k = 0; k < 17; ++k)
            game->availableModels.emplace_back(
                [](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
                    engine::GameObject& m = en.CreateObject("Model", parent);
                    m.AddComponent<engine::Animator>().SetController(
                        gameplay::runner_animation::RunnerController());
                    return m;
                });
        // Ticks only after the parent and the models are set, so the manager's first frame already
        // finds both.
        e.Tick();
    }
};

}  // namespace play
