#pragma once
// Position, rotation and scale of a GameObject relative to its parent, with world accessors.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

enum class Space { World, Self };

// Told when a watched transform's world pose may have changed (a change of its own or of an
// ancestor's, or a new parent) and when its object's layer changes. The physics world watches its
// static colliders so, instead of comparing each of them every step: one that does not move costs
// nothing. A watcher watches one transform at a time.
class TransformWatcher {
public:
    virtual void TransformChanged() = 0;
    Transform* watched() const { return watched_; }

protected:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;
    virtual ~TransformWatcher();

private:
    friend class Transform;
    Transform* watched_ = nullptr;
    TransformWatcher* next_ = nullptr;  // the next watcher of the same transform
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values stay.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    Transform* Find(std::string_view childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    Transform& root();

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }

    Vec3 position() const {
        if (!parent_) return localPosition_;
        return memo_ & kPositionKept ? worldPosition_ : WorldPosition();
    }
    Quat rotation() const {
        if (!parent_) return localRotation_;
        return memo_ & kRotationKept ? worldRotation_ : WorldRotation();
    }
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    void SetForward(Vec3 f) { SetRotation(math::LookRotation(f)); }

    void Translate(Vec3 v, Space relativeTo = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
    void LookAt(Vec3 worldPoint, Vec3 worldUp = math::kUp);
    void LookAt(const Transform& target, Vec3 worldUp = math::kUp) { LookAt(target.position(), worldUp); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
    Mat4 localToWorldMatrix() const;

    bool IsChildOf(const Transform& other) const;
    // Bumped by every change of this transform or an ancestor's; physics and renderers compare it.
    unsigned version() const {
        if (!parent_) return version_;
        return memo_ & kVersionKept ? worldVersion_ : WorldVersion();
    }

    // Watchers (see TransformWatcher). Adding one that watches another transform moves it here.
    void AddWatcher(TransformWatcher& watcher);
    void RemoveWatcher(TransformWatcher& watcher);
    // Tells this transform's own watchers (not its descendants'): its object's layer changed.
    void NotifyOwnWatchers() {
        for (TransformWatcher* w = watchers_; w; w = w->next_) w->TransformChanged();
    }

private:
    friend class GameObject;
    friend class Engine;
    void Touch() {
        ++version_;
        if (memo_) ForgetWorld();
        if (watchedSubtree_) NotifyWatchers();
    }
    // Tells the watchers of this transform and of its descendants.
    void NotifyWatchers();
    void MarkWatchedSubtree();
    // A child's world values are asked for far more often than its chain changes, so they are kept
    // until this transform or an ancestor changes. Each is the value the walk up the chain gives,
    // computed by that walk the first time it is asked for.
    Vec3 WorldPosition() const;
    Quat WorldRotation() const;
    unsigned WorldVersion() const;
    void Remember(uint8_t value) const;
    // Drops what this transform and its descendants remember; needed whenever the chain changes.
    void ForgetWorld();
    enum : uint8_t { kPositionKept = 1, kRotationKept = 2, kVersionKept = 4, kSubtreeKeeps = 8 };
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{math::kIdentity};
    Vec3 localScale_{1.f};
    unsigned version_ = 0;
    // kSubtreeKeeps: this transform or a descendant remembers something. Set on every ancestor of
    // one that remembers, so that ForgetWorld reaches each of them and stops where nothing is kept.
    mutable uint8_t memo_ = 0;
    // This transform or a descendant has a watcher. Set on every ancestor of a watched transform,
    // so that NotifyWatchers reaches each watcher below a change; left set when one goes (a later
    // change walks a little further than it needs to).
    bool watchedSubtree_ = false;
    TransformWatcher* watchers_ = nullptr;
    mutable unsigned worldVersion_ = 0;
    mutable Vec3 worldPosition_{0.f};
    mutable Quat worldRotation_{math::kIdentity};
};

}  // namespace engine
