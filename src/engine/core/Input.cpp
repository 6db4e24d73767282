/*
 * Holds key, axis and pointer state for the game to query. Pointer events and key presses wait in
 * queues until BeginFrame makes them the current frame's lists, while held keys and axes change at
 * once. Active pointers carry over between frames until their Up event.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::SetKeyHeld(Key k, bool held) {
    auto it = std::find(keysHeld_.begin(), keysHeld_.end(), k);
    // A key is listed at most once, so repeated presses still need just one release.
    if (held && it == keysHeld_.end()) keysHeld_.push_back(k);
    if (!held && it != keysHeld_.end()) keysHeld_.erase(it);
}

bool Input::GetKeyDown(Key k) const {
    return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}
bool Input::GetKey(Key k) const {
    // A key pressed this frame counts as held even if it was already released, so a short tap is
    // not missed.
    return GetKeyDown(k) || std::find(keysHeld_.begin(), keysHeld_.end(), k) != keysHeld_.end();
}

void Input::SetAxis(std::string_view name, float value) {
    for (auto& [axis, current] : axes_)
        if (axis == name) {
            current = value;
            return;
        }
    axes_.emplace_back(name, value);
}

float Input::GetAxis(std::string_view name) const {
    for (const auto& [axis, value] : axes_)
        if (axis == name) return value;
    return 0.f;
}

bool Input::GetMouseButton(int button) const {
    // Button numbers are looked up as pointer ids.
    return FindPointer(button) != nullptr;
}

Vec2 Input::PointerPosition(int pointerId) const {
    const Vec2* p = FindPointer(pointerId);
    // A pointer that is not down reads as the origin.
    return p ? *p : Vec2(0.f);
}

void Input::BeginFrame() {
    pointers_.swap(queuedPointers_);
    // After the swap this holds the previous frame's events, which are dropped here.
    queuedPointers_.clear();
    keysDown_.swap(queuedKeys_);
    queuedKeys_.clear();
    // Applied in arrival order: a Down and Up of one pointer within a frame leave it inactive,
    // though both events stay in pointers_.
    for (const PointerEvent& e : pointers_) {
        if (e.phase == PointerPhase::Up)
            std::erase_if(activePointers_, [&e](const auto& p) { return p.first == e.pointerId; });
        else if (Vec2* p = FindPointer(e.pointerId))
            *p = e.position;
        else
            activePointers_.emplace_back(e.pointerId, e.position);
    }
}

}  // namespace engine
