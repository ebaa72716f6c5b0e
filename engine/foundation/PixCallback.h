// PixCallback<R(Args...)>: the one comparable callback type of the engine
// (signal listeners, timer and tween completions, sound and animation
// callbacks, ...).
//
// Equality, as listener lookups need it:
// - two bindings of the same method of the same object are equal, even when
//   made separately: PixCallback<void()>::bind(obj, &Thing::clear) twice;
// - each callback made from a lambda or other function object is distinct
//   from every other, whatever its body; copies of one PixCallback stay equal
//   to it, so keep the PixCallback to remove a lambda listener later;
// - callbacks made from the same plain function pointer are equal;
// - two null callbacks are equal.
//
// Binding to a shared_ptr holds the object weakly (no ownership cycles between
// an object and the listeners it registers); calling the callback after the
// object is gone does nothing and returns R(). Binding to a raw pointer does
// not own the object either; the object must outlive the binding.
// The method's parameters need only accept the callback's arguments.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace pix_callback_detail {
uint64_t nextId();
}

template <class Signature>
class PixCallback;

template <class R, class... A>
class PixCallback<R(A...)> {
public:
    PixCallback() = default;
    PixCallback(std::nullptr_t) {}

    // A plain function pointer: identity is the function.
    PixCallback(R (*fn)(A...)) {
        if (!fn) return;
        fn_ = fn;
        object_ = reinterpret_cast<const void*>(fn);
        kind_ = Kind::Function;
    }

    // A lambda or other function object: a new, distinct callback.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, PixCallback> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> && std::is_invocable_v<F&, A...>) PixCallback(F&& f)
        : fn_(std::forward<F>(f)), id_(pix_callback_detail::nextId()), kind_(Kind::Lambda) {}

    // A method of an object held by a shared_ptr (kept weakly).
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    static PixCallback bind(const std::shared_ptr<C>& object, M method) {
        PixCallback cb;
        if (!object || !method) return cb;
        std::weak_ptr<C> weak = object;
        cb.fn_ = [weak, method](A... args) -> R {
            if (auto p = weak.lock())
                return static_cast<R>(std::invoke(method, p.get(), std::forward<A>(args)...));
            if constexpr (!std::is_void_v<R>) return R();
        };
        cb.setMethod(object.get(), method);
        return cb;
    }

    // A method of an object reached by a raw pointer (not owned).
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    static PixCallback bind(C* object, M method) {
        PixCallback cb;
        if (!object || !method) return cb;
        cb.fn_ = [object, method](A... args) -> R {
            return static_cast<R>(std::invoke(method, object, std::forward<A>(args)...));
        };
        cb.setMethod(object, method);
        return cb;
    }

    explicit operator bool() const { return kind_ != Kind::Null; }
    bool operator==(std::nullptr_t) const { return kind_ == Kind::Null; }

    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

    // Calls a copy of the callback, so its closure and captures live to the
    // end of the call even when the call releases this PixCallback (a
    // widget's callback that destroys its own widget). Null does nothing and
    // returns R().
    R callHeld(A... args) const {
        if (kind_ == Kind::Null) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R();
        }
        const PixCallback running = *this;
        return running(std::forward<A>(args)...);
    }

    bool operator==(const PixCallback& o) const {
        if (kind_ != o.kind_) return false;
        switch (kind_) {
            case Kind::Null:
                return true;
            case Kind::Function:
                return object_ == o.object_;
            case Kind::Lambda:
                return id_ == o.id_;
            case Kind::Method:
                return object_ == o.object_ && methodSize_ == o.methodSize_ &&
                       std::memcmp(method_, o.method_, sizeof method_) == 0;
        }
        return false;
    }

    // The bound object's address (null for lambdas), for diagnostics.
    const void* target() const { return kind_ == Kind::Method ? object_ : nullptr; }

private:
    enum class Kind : uint8_t { Null, Function, Lambda, Method };

    std::function<R(A...)> fn_;
    const void* object_ = nullptr;
    uint64_t id_ = 0;
    unsigned char method_[2 * sizeof(void*) + 16] = {};
    uint8_t methodSize_ = 0;
    Kind kind_ = Kind::Null;

    template <class C, class M>
    void setMethod(C* object, M method) {
        static_assert(sizeof(M) <= sizeof method_, "member function pointer too large");
        // The most derived address, so bindings through different bases of one
        // object compare equal.
        if constexpr (std::is_polymorphic_v<C>)
            object_ = dynamic_cast<const void*>(object);
        else
            object_ = static_cast<const void*>(object);
        std::memcpy(method_, &method, sizeof(M));
        methodSize_ = sizeof(M);
        kind_ = Kind::Method;
    }
};
