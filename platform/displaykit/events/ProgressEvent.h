// Loading progress: the bytes loaded so far and the total expected.
#pragma once
#include "displaykit/events/Event.h"

namespace displaykit {

class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false,
                           double bytesLoaded = 0, double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    double bytesLoaded;
    double bytesTotal;

    std::unique_ptr<Event> clone() const override { return std::make_unique<ProgressEvent>(*this); }
};

}  // namespace displaykit
