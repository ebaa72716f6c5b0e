// "fullScreen" on the stage when the window enters or leaves full screen.
#pragma once
#include "displaykit/events/Event.h"

namespace displaykit {

class FullScreenEvent : public Event {
public:
    explicit FullScreenEvent(std::string type, bool bubbles = false, bool cancelable = false,
                             bool fullScreen = false, bool interactive = false)
        : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}
    bool fullScreen;
    bool interactive;
    std::unique_ptr<Event> clone() const override { return std::make_unique<FullScreenEvent>(*this); }
};

}  // namespace displaykit
