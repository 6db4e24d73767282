#pragma once
// Routes the frame's pointer events (engine.input().pointerEvents()) to the UI.
//
// Runs in frame step 1 (platform events), before any Update, so a handler's effects are visible
// to this frame's updates. Only the engine's current event system routes: the first one enabled
// (the others wait, as when two scenes that each bring one are combined).
//
// Per pointer id: a Down hit-tests the UI (topmost graphic with raycastTarget under an enabled
// canvas; canvases by sorting order, then later in the hierarchy on top) and finds, from the hit
// object up through its parents, the first object with a handler of each kind. IPointerDownHandler
// gets the down; every Move while the pointer is down goes to the drag handler found at the down
// (IDragHandler), and the Up to the object that took the down (IPointerUpHandler), even when the
// pointer has left it. IPointerClickHandler gets a click when the Up's own hit leads to the same
// click handler object as the down did. A Down on a pointer that is still down first releases it
// (an up without a click), and so does a Cancel (a screen cover took the touch). Each pointer id keeps its
// own target, so fingers do not interfere. Handlers are called on every active and enabled component of the
// target object that implements them.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/present/PointerEvents.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;

class EventSystem : public Component {
public:
    // The engine's current event system (nullptr when none is enabled).
    static EventSystem* current(Engine& engine);

    // The graphics that take pointer events at a screen point, topmost first.
    void RaycastAll(Vec2 screenPosition, std::vector<Graphic*>& hits) const;
    // The object of the topmost such graphic, or nullptr.
    GameObject* Raycast(Vec2 screenPosition) const;
    // The pointer's last known position is over a UI graphic that takes pointer events.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // The object that took this pointer's down while it stays down, else nullptr.
    GameObject* PressedObject(int pointerId) const;

    // Routes one frame's events; the engine calls this in step 1 on the current event system.
    void Process(const std::vector<PointerEvent>& events);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The drag target's components as drag handlers, by their place in its list: a drag calls the
    // same handlers every frame, and the cast to the interface is the costly part of the call. An
    // entry counts only while its handle still names the component at that place.
    struct DragHandlers {
        static constexpr size_t kSlots = 8;
        std::array<Handle<Component>, kSlots> component;
        std::array<IDragHandler*, kSlots> handler{};
        IDragHandler* Of(size_t index, Component& c);
    };
    struct PointerState {
        int id = 0;
        bool down = false;
        Vec2 pressPosition{0.f}, lastPosition{0.f};
        Handle<GameObject> press, click, drag;
        DragHandlers dragHandlers;
    };
    PointerState& StateFor(int pointerId);
    void Release(PointerState& state, Vec2 position, bool allowClick);
    void CollectDrawOrder() const;

    std::vector<PointerState> pointers_;
    mutable std::vector<Graphic*> drawOrder_;    // scratch, back to front
    mutable std::vector<Canvas*> rootCanvases_;  // scratch
};

}  // namespace engine
