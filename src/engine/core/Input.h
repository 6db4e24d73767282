#pragma once
// Input as the frame sees it: pointer events (touch ids; the mouse is pointer 0), keys pressed
// this frame and named axes. Backends and tests queue input; the engine moves it into the frame.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Cancel ends a touch without a click: the game had it down when a screen cover took the input
// (a full-screen ad), and the touch belongs to the game no more.
enum class PointerPhase { Down, Move, Up, Cancel };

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
    void SetAxis(std::string_view name, float value);
    void SetKeyHeld(Key k, bool held);

    // This frame.
    const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }
    bool GetKeyDown(Key k) const;
    bool GetKey(Key k) const;
    float GetAxis(std::string_view name) const;
    int touchCount() const { return static_cast<int>(activePointers_.size()); }
    bool GetMouseButton(int button) const;
    Vec2 PointerPosition(int pointerId) const;

    // The engine, at the start of a game frame.
    void BeginFrame();
    // The engine, at the start of a frame in which a screen cover takes the input (Engine.h): the
    // frame's touches and keys are the cover's. The touches the game had down are cancelled in its
    // next frame, and a touch that goes down under the cover stays the cover's until it ends: the
    // game sees none of its events, the release included.
    void BeginCoveredFrame();

private:
    // Room for a frame's worth of touches on either side of the swap in BeginFrame.
    static std::vector<PointerEvent> PointerBuffer() {
        std::vector<PointerEvent> v;
        v.reserve(32);
        return v;
    }
    std::vector<PointerEvent> queuedPointers_ = PointerBuffer(), pointers_ = PointerBuffer();
    std::vector<Key> queuedKeys_, keysDown_, keysHeld_;
    const Vec2* FindPointer(int id) const {
        for (const auto& p : activePointers_)
            if (p.first == id) return &p.second;
        return nullptr;
    }
    Vec2* FindPointer(int id) { return const_cast<Vec2*>(std::as_const(*this).FindPointer(id)); }
    // A handful of named axes, set every frame: a flat list, searched by name without making a
    // string (a name past the short-string size would allocate on every set).
    std::vector<std::pair<std::string, float>> axes_;
    // Pointers down now: a flat list with room for every finger, so that touches allocate nothing.
    static std::vector<std::pair<int, Vec2>> PointerList() {
        std::vector<std::pair<int, Vec2>> v;
        v.reserve(16);
        return v;
    }
    std::vector<std::pair<int, Vec2>> activePointers_ = PointerList();
    // The game's touches a cover took, to cancel in the game's next frame (id, last position).
    std::vector<std::pair<int, Vec2>> cancels_ = PointerList();
    // Touches whose events the game does not see until they end: those a cover took.
    std::vector<int> withheld_ = [] {
        std::vector<int> v;
        v.reserve(16);
        return v;
    }();
    bool covered_ = false;
    bool Withheld(int id) const;
    void Unwithhold(int id);
};

}  // namespace engine
