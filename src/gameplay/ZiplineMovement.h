#pragma once
// A zipline ride: carries the player's runner in a straight line from the start point to the end
// point at constant speed, with the runner's own controller and capsule switched off. The zipline
// button starts it; the ride ends 0.5 units before the end point and the runner drops from there.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/present/UiEvent.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace gameplay {

class ZiplineMovement : public engine::Component {
public:
    static constexpr float kArriveDistance = 0.5f;
    static constexpr float kTakeValuesDelay = 1.f;  // seconds after the scene starts

    engine::Handle<engine::GameObject> ziplineStartPoint;  // scene value
    engine::Handle<engine::GameObject> ziplineEndPoint;    // scene value
    float ziplineSpeed = 10.f;                             // units per second

    void Givevalues();
    void StartZip();      // binds the zipline button to this ride
    void StartZipline();  // the button's click
    void MoveAlongZipline();
    void EndZipline();

    bool isOnZipline() const { return isOnZipline_; }

    std::span<const engine::MethodEntry> InvokableMethods() const override;
    void Start() override;
    void FixedUpdate() override;

private:
    void MakeRideListener();

    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::Animator> animator;
    bool isOnZipline_ = false;
    engine::UiEvent<>::SharedListener ride_;  // the button's listener for this ride, made once
};

}  // namespace gameplay
