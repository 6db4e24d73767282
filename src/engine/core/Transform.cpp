/*
 * Keeps a tree of poses: each transform stores local values, and world values are worked out
 * through the parent chain. World position, rotation and version are remembered on first request,
 * with flag bits in memo_ saying which are current. Setters that take world values convert them to
 * local ones and end in the local setters, whose Touch raises the version, drops remembered values
 * below and tells watchers. Flags on ancestors let those downward walks skip branches that have
 * nothing to drop or tell.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

TransformWatcher::~TransformWatcher() {
    if (watched_) watched_->RemoveWatcher(*this);
}

// RemoveWatcher moves watchers_ on to the next entry, so the loop ends with each watcher's
// watched_ null and no pointer back to this transform.
Transform::~Transform() {
    while (watchers_) RemoveWatcher(*watchers_);
}

void Transform::AddWatcher(TransformWatcher& watcher) {
    if (watcher.watched_ == this) return;
    // A watcher has a single next_ link, so it must leave its old list before that link is
    // overwritten.
    if (watcher.watched_) watcher.watched_->RemoveWatcher(watcher);
    watcher.watched_ = this;
    watcher.next_ = watchers_;
    watchers_ = &watcher;
    MarkWatchedSubtree();
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    if (watcher.watched_ != this) return;
    for (TransformWatcher** link = &watchers_; *link; link = &(*link)->next_) {
        if (*link == &watcher) {
            *link = watcher.next_;
            break;
        }
    }
    watcher.watched_ = nullptr;
    watcher.next_ = nullptr;
}

// Stops at the first marked transform, because everything above a marked one is marked already.
void Transform::MarkWatchedSubtree() {
    for (Transform* t = this; t && !t->watchedSubtree_; t = t->parent_) t->watchedSubtree_ = true;
}

void Transform::NotifyWatchers() {
    NotifyOwnWatchers();
    for (Transform* c : children_)
        if (c->watchedSubtree_) c->NotifyWatchers();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose has to be read while parent_ is still the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Remembered values belong to the old chain. A kSubtreeKeeps bit left here would also stop
    // Remember before it marked the new ancestors.
    ForgetWorld();
    if (watchedSubtree_ && parent_) parent_->MarkWatchedSubtree();
    owner_->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
        // Per axis, world scale 2 under a parent scale of 4 gives local 0.5; the floor of 1e-6
        // avoids dividing by zero.
        localScale_ = ws / glm::max(ps, Vec3(1e-6f));
        SetPositionAndRotation(wp, wr);
    }
    // Needed even when the local values stay, since the new parent changes the world pose.
    Touch();
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name == childName) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts positions after removal: moving A to 2 in A, B, C leaves B, C and then gives B,
// C, A. Out-of-range values are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

// Requires a parent; position() answers for a root before getting here.
Vec3 Transform::WorldPosition() const {
    if (!(memo_ & kPositionKept)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        Remember(kPositionKept);
    }
    return worldPosition_;
}
Quat Transform::WorldRotation() const {
    if (!(memo_ & kRotationKept)) {
        worldRotation_ = parent_->rotation() * localRotation_;
        Remember(kRotationKept);
    }
    return worldRotation_;
}
unsigned Transform::WorldVersion() const {
    if (!(memo_ & kVersionKept)) {
        // With own version 2 under a root at version 3 this gives 2 + 93 = 95; unsigned overflow
        // simply wraps.
        worldVersion_ = version_ + parent_->version() * 31u;
        Remember(kVersionKept);
    }
    return worldVersion_;
}

void Transform::Remember(uint8_t value) const {
    memo_ |= value | kSubtreeKeeps;
    for (Transform* p = parent_; p && !(p->memo_ & kSubtreeKeeps); p = p->parent_) p->memo_ |= kSubtreeKeeps;
}

void Transform::ForgetWorld() {
    memo_ = 0;
    for (Transform* c : children_)
        if (c->memo_) c->ForgetWorld();
}
// Multiplies scales per axis and ignores rotations between the levels, so it is only approximate
// when a rotated child sits under a non-uniformly scaled parent.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vec3 v, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    Quat r = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space relativeTo) {
    Quat r = math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 d = worldPoint - position();
    // Within about 1e-6 units of the point there is no usable direction, so the rotation stays.
    if (math::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    // Scales, rotates, then translates at each level, from this transform up to the root.
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    return p;
}

// Undoes the levels from the root down, the reverse of TransformPoint. An axis with zero scale
// cannot be inverted and yields 0 instead of infinity.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 s = localScale_;
    auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 0.f : 1.f / v; };
    return Vec3(safe(s.x), safe(s.y), safe(s.z)) * (glm::inverse(localRotation_) * (p - localPosition_));
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
             glm::scale(Mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
