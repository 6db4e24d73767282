#pragma once
// An opponent for the runner world: capsule body tagged "Enemy" with foot and head markers and a
// model with the runner controller, started with the given speeds.
#include "gameplay/Enemy.h"
#include "gameplay/RunnerWorld.h"

namespace gameplay::testing {

inline Enemy& MakeOpponent(engine::Engine& e, engine::Vec3 feet, float speed = 7.f) {
    engine::GameObject& root = e.CreateObject("Opponent");
    root.tag = "Enemy";
    root.layer = 9;
    root.transform().SetPosition(feet + engine::Vec3(0.f, kHalfHeight, 0.f));
    root.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    root.AddComponent<engine::CapsuleCollider>(engine::Vec3(0.f), 0.3f, 1.8f);
    engine::GameObject& bottom = e.CreateObject("RayBottom", &root.transform());
    bottom.transform().SetLocalPosition({0.f, -0.8f, 0.f});
    engine::GameObject& top = e.CreateObject("RayTop", &root.transform());
    top.transform().SetLocalPosition({0.f, 0.8f, 0.f});
    engine::GameObject& model = e.CreateObject("Model", &root.transform());
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(runner_animation::RunnerController());
    auto& enemy = root.AddComponent<Enemy>();
    enemy.forwardMoveSpeed = speed;
    enemy.jumpStrength = 8.f;
    enemy.environment = 1 << kEnvironment;
    enemy.forwarRaycastPosition = &bottom;
    enemy.raycastPositionTop = &top;
    enemy.playerAnimator = &animator;
    enemy.playerBody = &model;
    return enemy;
}

}  // namespace gameplay::testing
