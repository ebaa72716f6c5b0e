// A read or write that failed: `text` says what and why, naming the file.
#pragma once
#include "displaykit/events/Event.h"

namespace displaykit {

class IOErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = "")
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string text;

    std::unique_ptr<Event> clone() const override { return std::make_unique<IOErrorEvent>(*this); }
};

}  // namespace displaykit
