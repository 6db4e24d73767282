#pragma once
// Pointer event handlers that components implement to receive touches from the EventSystem, and
// the data each call carries. Positions are screen pixels, origin bottom-left.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.f};       // where the pointer is now
    Vec2 pressPosition{0.f};  // where it went down
    Vec2 delta{0.f};          // movement since this pointer's previous event
    // The object whose handler took the down (also what drag and up go to). Empty before a down.
    Handle<GameObject> pointerPress;
    // The topmost UI object under `position` (may be empty).
    Handle<GameObject> pointerCurrentRaycast;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
