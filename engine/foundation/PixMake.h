// Two-phase construction: make<T>(args...) constructs a T with no arguments
// (the C++ constructor only gives fields their initial values), then runs
// T::init(args...), the class's constructor body. Virtual calls made from
// init (setters, initVars, ...) reach the most derived overrides, and init may
// use shared_from_this() because the object is already owned.
//
// A class whose construction makes no virtual calls may skip init: make<T>()
// with no arguments then just constructs, and make<T>(args...) with no
// matching init constructs T(args...). A subclass's init calls its base's
// init where its constructor would run the base constructor.
//
// A class with two shared-from-this bases (a display-kit object that is also
// reflectable) names the one that must hand out shared handles as
// `using PixSharedBase = ...;`; make<T> then owns the object through that base.
#pragma once
#include <memory>
#include <utility>

namespace pix_make_detail {
template <class T>
std::shared_ptr<T> allocate() {
    if constexpr (requires { typename T::PixSharedBase; }) {
        using B = typename T::PixSharedBase;
        std::shared_ptr<B> owner(static_cast<B*>(new T()), [](B* b) { delete static_cast<T*>(b); });
        return std::static_pointer_cast<T>(owner);
    } else {
        return std::make_shared<T>();
    }
}
}  // namespace pix_make_detail

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    if constexpr (requires(T & t) { t.init(std::forward<A>(args)...); }) {
        auto p = pix_make_detail::allocate<T>();
        p->init(std::forward<A>(args)...);
        return p;
    } else if constexpr (sizeof...(A) == 0) {
        return pix_make_detail::allocate<T>();
    } else {
        return std::make_shared<T>(std::forward<A>(args)...);
    }
}
