// The operations every signal offers, whatever the number of values it passes.
#pragma once
#include <functional>

#include "IPixDestroyable.h"
#include "PixCallback.h"

// A signal whose listeners take the values A... and return nothing.
template <class... A>
class IPixSignal : public IPixDestroyable {
public:
    using Listener = PixCallback<void(A...)>;

    // What callers invoke to fire the signal.
    virtual const std::function<void(A...)>& get_dispatch() const = 0;
    void destroy() override = 0;
    virtual void add(const Listener& listener) = 0;
    virtual void addOnce(const Listener& listener) = 0;
    virtual void remove(const Listener& listener) = 0;
    virtual void removeAll() = 0;
    virtual bool has(const Listener& listener) const = 0;
};
