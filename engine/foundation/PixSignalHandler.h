// One registration of one listener on a signal.
#pragma once
#include <memory>

#include "IPixDestroyable.h"
#include "PixCallback.h"

template <class... A>
class PixSignalHandler : public IPixDestroyable {
public:
    using Listener = PixCallback<void(A...)>;

    PixSignalHandler(const Listener& listener, bool dispatchOnce)
        : listener(std::make_shared<const Listener>(listener)), dispatchOnce(dispatchOnce) {}

    // The registered function; null once the handler is destroyed. Held by a shared
    // pointer so a dispatch keeps it alive while it runs, even when the listener
    // destroys its own handler.
    std::shared_ptr<const Listener> listener;
    // Removed after the first dispatch that calls it.
    bool dispatchOnce;

    void destroy() override { listener = nullptr; }
};
