// A device appeared in or left the game-input service's list.
#pragma once
#include <memory>

#include "displaykit/events/Event.h"

namespace displaykit {

// A forward declaration is enough, since shared_ptr can hold an incomplete type.
class GameInputDevice;

class GameInputEvent : public Event {
public:
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";
    static constexpr const char* DEVICE_UNUSABLE = "deviceUnusable";

    GameInputEvent(std::string type, std::shared_ptr<GameInputDevice> device, bool bubbles = false,
                   bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), device(std::move(device)) {}

    // Shared, so a handler of "deviceRemoved" can still read the name and id of a device the list
    // has dropped.
    std::shared_ptr<GameInputDevice> device;

    // The copy points to the same device.
    std::unique_ptr<Event> clone() const override { return std::make_unique<GameInputEvent>(*this); }
};

}  // namespace displaykit
