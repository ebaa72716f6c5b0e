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
#pragma once
#include <memory>
#include <utility>

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    if constexpr (requires(T & t) { t.init(std::forward<A>(args)...); }) {
        auto p = std::make_shared<T>();
        p->init(std::forward<A>(args)...);
        return p;
    } else if constexpr (sizeof...(A) == 0) {
        return std::make_shared<T>();
    } else {
        return std::make_shared<T>(std::forward<A>(args)...);
    }
}
