#pragma once
// A copyable callable wrapper like std::function, whose callable is kept inside the object when it
// fits `Capacity` bytes: SDK events, timers and callbacks capture a handle, a weak pointer and a few
// values, and std::function's two-pointer buffer would send each of them to the heap on every
// subscribe, schedule or load. A callable that does not fit (or may throw when moved) still works,
// on the heap, so a large capture costs an allocation instead of failing to build.
//
// Calling an empty InlineFunction is a programming error (asserted), as calling an empty
// std::function is. The callable is invoked as non-const, so a `mutable` lambda keeps its state
// between calls, as it does in std::function.
#include <cassert>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace sdk {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

namespace detail {
template <class T>
struct IsNullableCallable : std::bool_constant<std::is_pointer_v<T> || std::is_member_pointer_v<T>> {};
template <class S>
struct IsNullableCallable<std::function<S>> : std::true_type {};
template <class S, std::size_t N>
struct IsNullableCallable<InlineFunction<S, N>> : std::true_type {};
}  // namespace detail

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        static_assert(std::is_copy_constructible_v<D>, "an InlineFunction's callable must be copyable");
        if constexpr (detail::IsNullableCallable<D>::value) {
            if (!f) return;
        }
        if constexpr (kFits<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
            ops_ = &kHeapOps<D>;
        }
    }

    InlineFunction(const InlineFunction& other) : ops_(other.ops_) {
        if (ops_) ops_->copy(storage_, other.storage_);
    }
    InlineFunction(InlineFunction&& other) noexcept : ops_(other.ops_) {
        if (ops_) {
            ops_->move(storage_, other.storage_);
            other.ops_ = nullptr;
        }
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) *this = InlineFunction(other);
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this == &other) return *this;
        reset();
        if (other.ops_) {
            other.ops_->move(storage_, other.storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~InlineFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        assert(ops_ && "called an empty InlineFunction");
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    // The callable when it is a T (as std::function::target), else null.
    template <class T>
    T* target() noexcept {
        return ops_ && ops_->type == &kTypeTag<T> ? static_cast<T*>(ops_->get(storage_)) : nullptr;
    }
    template <class T>
    const T* target() const noexcept {
        return const_cast<InlineFunction*>(this)->template target<T>();
    }

    // Whether a callable of type F is kept inside (no allocation); for tests and static checks.
    template <class F>
    static constexpr bool kFits =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

private:
    template <class T>
    static constexpr char kTypeTag = 0;
    struct Ops {
        const void* type;
        void* (*get)(void* self) noexcept;
        R (*invoke)(void* self, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* self) noexcept;
    };
    template <class D>
    static constexpr Ops kInlineOps{
        &kTypeTag<D>,
        [](void* self) noexcept -> void* { return self; },
        [](void* self, Args&&... args) -> R {
            return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* self) noexcept { static_cast<D*>(self)->~D(); }};
    template <class D>
    static constexpr Ops kHeapOps{
        &kTypeTag<D>,
        [](void* self) noexcept -> void* { return *static_cast<D**>(self); },
        [](void* self, Args&&... args) -> R {
            return std::invoke(**static_cast<D**>(self), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { *static_cast<D**>(to) = new D(**static_cast<D* const*>(from)); },
        [](void* to, void* from) noexcept { *static_cast<D**>(to) = *static_cast<D**>(from); },
        [](void* self) noexcept { delete *static_cast<D**>(self); }};

    void reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    static_assert(Capacity >= sizeof(void*), "room for at least the heap pointer");
    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace sdk
