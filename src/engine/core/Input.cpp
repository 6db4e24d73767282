/*
 * Turns queued input into one frame's picture of pointer events, pressed keys and pointers that
 * are down; held keys and axes skip the queue and change at once. Either BeginFrame or
 * BeginCoveredFrame has to run before a frame's queries, or they still answer for the frame
 * before. A covered frame passes its events on but tracks no pointer as down, and leaves in
 * cancels_ and withheld_ what the next BeginFrame must end or hide.
 */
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
    // A queued press counts as held for its frame even if SetKeyHeld was not called.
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
    return FindPointer(button) != nullptr;
}

// A pointer lifted this frame already reads as (0, 0), because BeginFrame has removed it.
Vec2 Input::PointerPosition(int pointerId) const {
    const Vec2* p = FindPointer(pointerId);
    return p ? *p : Vec2(0.f);
}

bool Input::Withheld(int id) const {
    return std::find(withheld_.begin(), withheld_.end(), id) != withheld_.end();
}

void Input::Unwithhold(int id) {
    std::erase(withheld_, id);
}

void Input::BeginFrame() {
    covered_ = false;
    pointers_.clear();
    // The touches a cover took from the game end first, without a click.
    for (const auto& [id, position] : cancels_) pointers_.push_back({id, PointerPhase::Cancel, position});
    cancels_.clear();
    for (const PointerEvent& e : queuedPointers_) {
        if (Withheld(e.pointerId)) {
            // A new touch on that id is the game's again; the rest of the cover's touch is dropped.
            if (e.phase != PointerPhase::Move) Unwithhold(e.pointerId);
            if (e.phase != PointerPhase::Down) continue;
        }
        pointers_.push_back(e);
    }
    queuedPointers_.clear();
    // The swap leaves last frame's keys in the queue; without the clear they would be pressed
    // again next frame.
    keysDown_.swap(queuedKeys_);
    queuedKeys_.clear();
    // Event order matters: Down then Up of id 3 in one frame leaves it out of activePointers_, so
    // only pointerEvents() shows that tap.
    for (const PointerEvent& e : pointers_) {
        if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel)
            std::erase_if(activePointers_, [&e](const auto& p) { return p.first == e.pointerId; });
        else if (Vec2* p = FindPointer(e.pointerId))
            *p = e.position;
        else
            activePointers_.emplace_back(e.pointerId, e.position);
    }
}

void Input::BeginCoveredFrame() {
    if (!covered_) {
        // The cover has just come up: what the game had down is over for the game.
        covered_ = true;
        for (const auto& p : activePointers_) {
            cancels_.push_back(p);
            if (!Withheld(p.first)) withheld_.push_back(p.first);
        }
        activePointers_.clear();
    }
    pointers_.swap(queuedPointers_);
    queuedPointers_.clear();
    keysDown_.swap(queuedKeys_);
    queuedKeys_.clear();
    // Touch 2 going down and up under the cover is added, then removed; if still down, it stays
    // withheld for BeginFrame to filter.
    for (const PointerEvent& e : pointers_) {
        if (e.phase == PointerPhase::Down && !Withheld(e.pointerId)) withheld_.push_back(e.pointerId);
        if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) Unwithhold(e.pointerId);
    }
}

}  // namespace engine
