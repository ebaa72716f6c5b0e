// "uncaughtError" on the stage: an error escaped a callback that the kit ran.
// A listener that prevents the default keeps the error from going on.
#pragma once
#include <exception>
#include <string>

#include "displaykit/events/Event.h"

namespace displaykit {

class UncaughtErrorEvent : public Event {
public:
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

    UncaughtErrorEvent(std::string type, bool bubbles, bool cancelable, std::exception_ptr error,
                       std::string text)
        : Event(std::move(type), bubbles, cancelable), error(std::move(error)), text(std::move(text)) {}

    std::exception_ptr error;
    // The error's text ("null" for a null value).
    std::string text;

    std::unique_ptr<Event> clone() const override { return std::make_unique<UncaughtErrorEvent>(*this); }

    // The text of a caught error value.
    static std::string textOf(const std::exception_ptr& error);
};

}  // namespace displaykit
