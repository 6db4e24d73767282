/*
 * Keeps an object's cached active state in step with its ancestors, tells the engine when that
 * state flips, and hands newly attached components over to it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string n)
    : name(std::move(n)),
      engine_(&engine),
      transform_(*this),
      lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}

GameObject::~GameObject() {
    lifeline_->target = nullptr;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    // The parent's cached flag is read here, not recomputed, so it must be fresh before the walk
    // goes down to the children.
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    engine_->startsMayBeDue_ = true;
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

bool GameObject::destroyedInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().destroyed()) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyPending_) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    bool isActive = activeInHierarchy();
    // Under an inactive parent only the object's own flag changes; the effective state stays false
    // and the engine is not told.
    if (wasActive == isActive) return;
    if (isActive)
        engine_->Activated(*this);
    else
        engine_->Deactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // Comes after owner_ is set, because a component reaches its object and engine through that
    // pointer.
    engine_->RegisterComponent(c);
}

}  // namespace engine
