#pragma once
// Input as the frame sees it: pointer events (touch ids; the mouse is pointer 0), keys pressed
// this frame and named axes. Backends and tests queue input; the engine moves it into the frame.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{0.f};  // screen pixels, origin bottom-left
};

// NetworkToggle (F9 on a desktop) switches the simulated network of a development session.
enum class Key { Back, Jump, Submit, Left, Right, Up, Down, NetworkToggle };

class Input {
public:
    // Queued for the next frame (any time on the main thread).
    void QueuePointer(PointerEvent e) { queuedPointers_.push_back(e); }
    void QueueKeyDown(Key k) { queuedKeys_.push_back(k); }
    void SetAxis(const std::string& name, float value) { axes_[name] = value; }
    void SetKeyHeld(Key k, bool held);

    // This frame.
    const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }
    bool GetKeyDown(Key k) const;
    bool GetKey(Key k) const;
    float GetAxis(const std::string& name) const;
    int touchCount() const { return static_cast<int>(activePointers_.size()); }
    bool GetMouseButton(int button) const;
    Vec2 PointerPosition(int pointerId) const;

    // The engine, at the start of a frame.
    void BeginFrame();

private:
    std::vector<PointerEvent> queuedPointers_, pointers_;
    std::vector<Key> queuedKeys_, keysDown_, keysHeld_;
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<int, Vec2> activePointers_;
};

}  // namespace engine
