#pragma once
// The base of every component. The engine calls the hooks below in the order of the frame
// (see Engine.h); a component overrides what it needs.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
class Component;

// A method callable by name through Invoke. Components list theirs in InvokableMethods().
struct MethodEntry {
    std::string_view name;
    void (*call)(Component&);
};

namespace detail {
template <class T>
struct MemberOwner;
template <class C>
struct MemberOwner<void (C::*)()> {
    using type = C;
};
}  // namespace detail

// Method<&GameManager::InitGame>("InitGame") makes a table entry for a member function.
template <auto M>
constexpr MethodEntry Method(std::string_view name) {
    using Owner = typename detail::MemberOwner<decltype(M)>::type;
    return {name, [](Component& c) { (static_cast<Owner&>(c).*M)(); }};
}

// Identifies a started routine so it can be stopped; tests false once the routine has ended.
struct Coroutine {
    RoutineRecord* record = nullptr;
    unsigned serial = 0;
};

// The per-frame hooks a component type overrides: the engine's passes call only those.
enum ComponentHook : uint8_t {
    kHookFixedUpdate = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
    kHookOnGUI = 1 << 3,
    kAllHooks = 0xf,
};

class Component {
public:
    Component() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines run on this component: they stop when its object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Delayed calls by a registered method name, after game time. They keep counting while the
    // object is inactive and end when the component is destroyed.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    virtual std::span<const MethodEntry> InvokableMethods() const { return {}; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    // An OnGUI that draws what covers the game (the ad overlays) goes on drawing while the game is
    // suspended under a screen cover; every other component's stands still with the game.
    virtual bool drawsOverScreenCover() const { return false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }
    bool destroyed() const { return destroyPending_ || !lifeline_->target; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    std::shared_ptr<Lifeline> lifeline_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool destroyPending_ = false;
    uint8_t hooks_ = kAllHooks;  // see HooksOf
};

namespace detail {
// A hook counts as overridden unless &T::hook names the base's own function. An override that is
// not public, or an overload, makes the name unusable here: that counts as overridden too.
template <class T, class M>
constexpr bool Inherits(M T::*) {
    return false;
}
template <class M>
constexpr bool Inherits(M Component::*) {
    return true;
}
}  // namespace detail

// c as a T, or nullptr: dynamic_cast, or for a final T (nothing derives from it) the cheaper
// comparison of the exact type. The game and its tests link as whole programs (static libraries),
// where each type has a single type_info: comparing addresses is exact, and spares the name
// comparison that type_info's operator== makes on every mismatch (most of a GetComponent's cost).
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
constexpr uint8_t HooksOf() {
    uint8_t hooks = 0;
    if constexpr (!requires { detail::Inherits(&T::FixedUpdate); }) {
        hooks |= kHookFixedUpdate;
    } else if constexpr (!detail::Inherits(&T::FixedUpdate)) {
        hooks |= kHookFixedUpdate;
    }
    if constexpr (!requires { detail::Inherits(&T::Update); }) {
        hooks |= kHookUpdate;
    } else if constexpr (!detail::Inherits(&T::Update)) {
        hooks |= kHookUpdate;
    }
    if constexpr (!requires { detail::Inherits(&T::LateUpdate); }) {
        hooks |= kHookLateUpdate;
    } else if constexpr (!detail::Inherits(&T::LateUpdate)) {
        hooks |= kHookLateUpdate;
    }
    if constexpr (!requires { detail::Inherits(&T::OnGUI); }) {
        hooks |= kHookOnGUI;
    } else if constexpr (!detail::Inherits(&T::OnGUI)) {
        hooks |= kHookOnGUI;
    }
    return hooks;
}

}  // namespace engine
