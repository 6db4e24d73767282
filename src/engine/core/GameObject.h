#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its components.
// Created and owned by the Engine (Engine::CreateObject, Instantiate); destroyed at the end of a frame.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

// A GameObject's layer: an int to read and assign, whose changes the object's transform watchers
// hear of (the physics world files a static collider under its layer and must not poll for that).
class ObjectLayer {
public:
    explicit ObjectLayer(Transform& transform) : transform_(transform) {}
    ObjectLayer(const ObjectLayer&) = delete;
    ObjectLayer& operator=(const ObjectLayer& other) { return *this = other.value_; }
    ObjectLayer& operator=(int value) {
        if (value != value_) {
            value_ = value;
            transform_.NotifyOwnWatchers();
        }
        return *this;
    }
    operator int() const { return value_; }

private:
    int value_ = 0;
    Transform& transform_;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    // Not copyable: the transform, the components and the lifeline all refer back to this object's
    // address.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    ObjectLayer layer{transform_};

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Set here, where the concrete type T is still known, and before Attach, which sees only a
        // Component and registers it at once.
        component->hooks_ = HooksOf<T>();
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        // Attachment order decides which match is returned when several components fit T.
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, starting with this object: a match in the first child's subtree wins over one
    // on the second child. Unless includeInactive is set, an inactive object ends the search of
    // its whole branch.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object and climbs to the root; active flags are not checked, unlike in the
    // downward search.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }
    // True from the moment destruction is pending, while handles still test true until the
    // lifeline is cleared.
    bool destroyed() const { return destroyPending_ || !lifeline_->target; }
    // This object or an ancestor is destroyed or waits for the end of the frame to be.
    bool destroyedInHierarchy() const;
    bool persistent() const { return persistent_; }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    // Recomputes the cached hierarchy flag of this object and its children.
    void RefreshActiveInHierarchy();
    // Appends to the caller's vector, so one list serves the whole recursion, parents before their
    // children.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Transform transform_;
    // Declared after transform_, so components are freed first and the transform still exists
    // while their destructors run.
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Lifeline> lifeline_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // cached: read for every component several times a frame
    bool destroyPending_ = false;
    bool persistent_ = false;
};

// Defined down here because the body needs the complete GameObject type.
inline Transform& Component::transform() const {
    return owner_->transform();
}
inline Engine& Component::engine() const {
    return owner_->engine();
}

}  // namespace engine
