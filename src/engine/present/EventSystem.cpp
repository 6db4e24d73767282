/*
 * Turns the frame's pointer events into calls on UI component interfaces. A router kept as an
 * engine system hands the input queue to the event system at the front of its list, and Process
 * works through the events in order. Hit tests rebuild a back-to-front list of graphics from the
 * root canvases and search it from the end, so they reflect the hierarchy as it is at that moment.
 * State per pointer id carries the targets chosen at the down over to later moves and the release.
 * Since handlers may change components, pointer states or the system itself, targets are held as
 * handles and states are reached by index.
 */
#include "engine/present/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/Canvas.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/Graphic.h"
#include "engine/present/RectTransform.h"

namespace engine {
namespace {

// The engine's enabled event systems, in the order they were enabled; the first one routes.
class EventSystemRouter : public EngineSystem {
public:
    explicit EventSystemRouter(Engine& engine) : engine_(&engine) {}
    static EventSystemRouter& Of(Engine& engine) {
        if (auto* r = engine.GetSystem<EventSystemRouter>()) return *r;
        auto router = std::make_unique<EventSystemRouter>(engine);
        // Taken before the move, which leaves `router` null.
        EventSystemRouter& ref = *router;
        engine.AddSystem(std::move(router));
        return ref;
    }
    void PlatformEvents() override {
        if (systems.empty()) return;
        const auto& events = engine_->input().pointerEvents();
        if (!events.empty()) systems.front()->Process(events);
    }
    std::vector<EventSystem*> systems;

private:
    Engine* engine_;
};

bool Usable(const Component& c) {
    return !c.destroyed() && c.isActiveAndEnabled();
}

// From `start` up through its parents, the first object with a usable H.
template <class H>
GameObject* FindHandlerObject(GameObject* start) {
    // The start object itself is tested first, so a handler on the hit graphic wins over one on
    // its parents. A null start, meaning nothing was hit, gives nullptr.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (Usable(*c) && dynamic_cast<H*>(c.get())) return &t->gameObject();
    return nullptr;
}

// Calls `call` on every usable H of `target`. Handlers may add components: index walk.
template <class H, class F>
void Execute(GameObject* target, F call) {
    if (!target) return;
    Handle<GameObject> alive(target);
    // The handle is tested before the target is touched, so the walk ends if a handler destroys
    // the object. The size is read anew each time, so components appended by a handler are visited
    // too.
    for (size_t i = 0; alive && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!Usable(*c)) continue;
        if (auto* h = dynamic_cast<H*>(c)) call(*h);
    }
}

// `blocks` is the combined blocksRaycasts of the groups above this object. An inactive object or a
// disabled canvas cuts off its whole subtree.
void CollectGraphics(Transform& t, bool blocks, std::vector<Graphic*>& out) {
    GameObject& o = t.gameObject();
    if (!o.activeSelf() || o.destroyed()) return;
    bool ignoreParents = false, own = true;
    for (const auto& c : o.components()) {
        if (c->destroyed()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->enabled()) return;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            own = own && g->blocksRaycasts;
            ignoreParents = ignoreParents || g->ignoreParentGroups;
        }
    }
    // With blocks false from above, a group here with blocksRaycasts true still gives false, but
    // gives true if it also sets ignoreParentGroups.
    blocks = ignoreParents ? own : blocks && own;
    if (blocks)
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get());
                g && !g->destroyed() && g->enabled() && g->raycastTarget)
                out.push_back(g);
    // Children are walked even when this object does not block, because a group further down may
    // ignore its parents. Adding them after their parent puts them above it in the draw order.
    for (size_t i = 0; i < t.children().size(); ++i) CollectGraphics(*t.children()[i], blocks, out);
}

}  // namespace

EventSystem* EventSystem::current(Engine& engine) {
    // GetSystem rather than Of, so that asking does not create a router.
    auto* router = engine.GetSystem<EventSystemRouter>();
    return router && !router->systems.empty() ? router->systems.front() : nullptr;
}

void EventSystem::OnEnable() {
    pointers_.reserve(16);
    rootCanvases_.reserve(16);
    auto& systems = EventSystemRouter::Of(engine()).systems;
    // The search keeps a system from being listed twice. One that was disabled and enabled again
    // joins at the back, behind those already waiting.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
}

void EventSystem::OnDisable() {
    if (auto* router = engine().GetSystem<EventSystemRouter>()) std::erase(router->systems, this);
    // States are reset in place, not removed, so an index held by a running Process stays valid.
    // Held presses are dropped without an up call, and a later Up for such a pointer only records
    // its position.
    for (PointerState& s : pointers_) s = PointerState{s.id};
}

void EventSystem::CollectDrawOrder() const {
    drawOrder_.clear();
    // Into a kept buffer, sorted in place (stably): a tap allocates nothing.
    std::vector<Canvas*>& roots = rootCanvases_;
    engine().FindObjectsOfType<Canvas>(roots);
    // Nested canvases are dropped because the walk from their root reaches them; keeping them
    // would list their graphics twice.
    std::erase_if(roots, [](Canvas* c) { return !c->enabled() || !c->isRootCanvas(); });
    // Insertion sort: the strict comparison leaves equal orders as found, so A5, B0, C0 becomes
    // B0, C0, A5.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j)
            std::swap(roots[j], roots[j - 1]);
    for (Canvas* root : roots) {
        Transform* parent = root->transform().parent();
        // The walk starts at the canvas, so groups on objects above it have to be folded in here.
        bool blocks = parent ? CanvasGroup::EffectOn(parent->gameObject()).blocksRaycasts : true;
        CollectGraphics(root->transform(), blocks, drawOrder_);
    }
}

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<Graphic*>& hits) const {
    hits.clear();
    CollectDrawOrder();
    for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
        const RectTransform* rt = (*it)->rectTransform();
        if (rt && rt->ContainsScreenPoint(screenPosition)) hits.push_back(*it);
    }
}

GameObject* EventSystem::Raycast(Vec2 screenPosition) const {
    CollectDrawOrder();
    for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
        const RectTransform* rt = (*it)->rectTransform();
        if (rt && rt->ContainsScreenPoint(screenPosition)) return &(*it)->gameObject();
    }
    return nullptr;
}

// Tests the UI as it is now at the stored position, whether or not the pointer is down. An id that
// has had no event gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const PointerState& s : pointers_)
        if (s.id == pointerId) return Raycast(s.lastPosition) != nullptr;
    return false;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    for (const PointerState& s : pointers_)
        if (s.id == pointerId && s.down) return s.press.get();
    return nullptr;
}

EventSystem::PointerState& EventSystem::StateFor(int pointerId) {
    for (PointerState& s : pointers_)
        if (s.id == pointerId) return s;
    // May reallocate, which invalidates references to other states.
    pointers_.push_back(PointerState{pointerId});
    return pointers_.back();
}

// A component that is no drag handler is cached as null, so its failed cast is not repeated
// either. Places from kSlots (8) on are cast on every call.
IDragHandler* EventSystem::DragHandlers::Of(size_t index, Component& c) {
    if (index >= kSlots) return dynamic_cast<IDragHandler*>(&c);
    if (component[index].get() != &c) {
        component[index] = Handle<Component>(&c);
        handler[index] = dynamic_cast<IDragHandler*>(&c);
    }
    return handler[index];
}

void EventSystem::Release(PointerState& state, Vec2 position, bool allowClick) {
    PointerEventData data;
    data.pointerId = state.id;
    data.position = position;
    data.pressPosition = state.pressPosition;
    // Must be read before lastPosition is overwritten below.
    data.delta = position - state.lastPosition;
    data.pointerPress = state.press;
    GameObject* hit = Raycast(position);
    data.pointerCurrentRaycast = hit;
    // Clear first: a handler may start a new press on this pointer id.
    Handle<GameObject> press = state.press, click = state.click;
    state.down = false;
    state.lastPosition = position;
    state.press.reset();
    state.click.reset();
    state.drag.reset();
    Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Pressing a button's label and releasing on its icon still clicks, as both lead up to the
    // same button. The click handle is tested again because the up handlers may have destroyed the
    // object.
    if (allowClick && click && FindHandlerObject<IPointerClickHandler>(hit) == click.get())
        Execute<IPointerClickHandler>(click.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) {
        // Tested per event: a handler may disable this system, and the rest of the frame's events
        // are then dropped.
        if (!isActiveAndEnabled()) return;
        // Index, not reference: a handler may add pointer states.
        size_t index = static_cast<size_t>(&StateFor(e.pointerId) - pointers_.data());
        switch (e.phase) {
            case PointerPhase::Down: {
                if (pointers_[index].down) Release(pointers_[index], e.position, false);
                // Hit-tested after the release above, whose handlers may have changed the UI.
                GameObject* hit = Raycast(e.position);
                GameObject* downTarget = FindHandlerObject<IPointerDownHandler>(hit);
                GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(hit);
                // Taken only after the release, whose handlers may add states, and not used once
                // the down handlers run.
                PointerState& s = pointers_[index];
                s.down = true;
                s.pressPosition = s.lastPosition = e.position;
                // An object that only handles clicks still counts as pressed, for PressedObject
                // and the up call, but gets no down call.
                s.press = downTarget ? downTarget : clickTarget;
                s.click = clickTarget;
                s.drag = FindHandlerObject<IDragHandler>(hit);
                PointerEventData data;
                data.pointerId = e.pointerId;
                data.position = data.pressPosition = e.position;
                data.pointerPress = s.press;
                data.pointerCurrentRaycast = hit;
                Execute<IPointerDownHandler>(downTarget,
                                             [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
                break;
            }
            case PointerPhase::Move: {
                PointerState& s = pointers_[index];
                Vec2 delta = e.position - s.lastPosition;
                // Recorded even with no press or drag, so IsPointerOverGameObject follows a
                // hovering pointer. Moves from x 100 to 130 to 135 give deltas of 30 and 5.
                s.lastPosition = e.position;
                if (!s.down || !s.drag) break;
                PointerEventData data;
                data.pointerId = e.pointerId;
                data.position = e.position;
                data.pressPosition = s.pressPosition;
                data.delta = delta;
                data.pointerPress = s.press;
                // A copy, since `s` may dangle once a handler adds a pointer state.
                Handle<GameObject> drag = s.drag;
                // As Execute, with the casts kept from the previous frames. Handlers may add
                // components or pointer states: index walks.
                for (size_t i = 0; drag && i < drag->components().size(); ++i) {
                    Component& c = *drag->components()[i];
                    if (!Usable(c)) continue;
                    if (IDragHandler* h = pointers_[index].dragHandlers.Of(i, c)) h->OnDrag(data);
                }
                break;
            }
            case PointerPhase::Up:
                if (pointers_[index].down)
                    Release(pointers_[index], e.position, true);
                else
                    pointers_[index].lastPosition = e.position;
                break;
            // The up call gets a zero delta, because lastPosition is passed as the position.
            case PointerPhase::Cancel:
                // Taken by a screen cover: the press ends where it last was, without a click.
                if (pointers_[index].down) Release(pointers_[index], pointers_[index].lastPosition, false);
                break;
        }
    }
}

}  // namespace engine
