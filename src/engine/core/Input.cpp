#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::SetKeyHeld(Key k, bool held) {
    auto it = std::find(keysHeld_.begin(), keysHeld_.end(), k);
    if (held && it == keysHeld_.end()) keysHeld_.push_back(k);
    if (!held && it != keysHeld_.end()) keysHeld_.erase(it);
}

bool Input::GetKeyDown(Key k) const {
    return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}
bool Input::GetKey(Key k) const {
    return GetKeyDown(k) || std::find(keysHeld_.begin(), keysHeld_.end(), k) != keysHeld_.end();
}

float Input::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second;
}

bool Input::GetMouseButton(int button) const {
    return activePointers_.count(button) > 0;
}

Vec2 Input::PointerPosition(int pointerId) const {
    auto it = activePointers_.find(pointerId);
    return it == activePointers_.end() ? Vec2(0.f) : it->second;
}

void Input::BeginFrame() {
    pointers_.swap(queuedPointers_);
    queuedPointers_.clear();
    keysDown_.swap(queuedKeys_);
    queuedKeys_.clear();
    for (const PointerEvent& e : pointers_) {
        if (e.phase == PointerPhase::Up)
            activePointers_.erase(e.pointerId);
        else
            activePointers_[e.pointerId] = e.position;
    }
}

}  // namespace engine
