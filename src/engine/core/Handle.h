#pragma once
// Weak references to engine objects: a handle tests false once its target is destroyed.
// Main thread only; a callback from another thread posts to the main thread before using one.
#include <memory>

namespace engine {

// Shared by an object and every handle to it; the object clears `target` when it is destroyed.
struct Lifeline {
    void* target = nullptr;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : life_(object ? object->lifeline() : nullptr), object_(object) {}
    template <class U>
    Handle(const Handle<U>& other) : life_(other.life_), object_(other.object_) {}

    explicit operator bool() const { return life_ && life_->target != nullptr; }
    T* get() const { return *this ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        life_.reset();
        object_ = nullptr;
    }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<Lifeline> life_;
    T* object_ = nullptr;
};

}  // namespace engine
