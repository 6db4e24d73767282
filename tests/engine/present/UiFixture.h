#pragma once
// Builds small UI trees on a 1920×1080 screen and feeds pointer events through the engine.
#include <string>

#include "engine/core/Engine.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"

namespace engine::testing {

struct UiFixture {
    Engine engine;
    GameObject& eventSystem = MakeEventSystem();
    GameObject& canvas = MakeCanvas("Canvas", 0);

    GameObject& MakeEventSystem() {
        GameObject& o = engine.CreateObject("EventSystem");
        o.AddComponent<EventSystem>();
        return o;
    }
    GameObject& MakeCanvas(std::string name, int sortingOrder) {
        GameObject& o = engine.CreateObject(std::move(name));
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // A rectangle with its minimum corner at `min` (canvas units from the parent's bottom-left),
    // carrying an image so that pointer events hit it.
    GameObject& MakePanel(std::string name, GameObject& parent, Vec2 min, Vec2 size) {
        GameObject& o = engine.CreateObject(std::move(name), &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 0.f};
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    void Pointer(int id, PointerPhase phase, Vec2 position) {
        engine.input().QueuePointer({id, phase, position});
    }
    // Taps in one frame.
    void Tap(Vec2 position, int id = 0) {
        Pointer(id, PointerPhase::Down, position);
        Pointer(id, PointerPhase::Up, position);
        engine.Tick();
    }
};

}  // namespace engine::testing
