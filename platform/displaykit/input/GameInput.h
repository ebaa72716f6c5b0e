// The game-input service: the list of connected game controllers, and the
// "deviceAdded" and "deviceRemoved" events (GameInputEvent) sent to every
// GameInput object on the main thread, while the application pumps the
// system's events. A device is in the list when "deviceAdded" arrives and
// already out of it when "deviceRemoved" arrives. A device keeps its position
// for as long as it is connected: a removed device leaves an empty position
// (getDeviceAt gives null there), which the next device to arrive takes; the
// list only shrinks at its end.
#pragma once
#include <memory>

#include "displaykit/events/EventDispatcher.h"
#include "displaykit/input/GameInputDevice.h"

namespace displaykit {

class GameInput : public EventDispatcher {
public:
    GameInput();
    ~GameInput() override;

    static bool get_isSupported();
    static int get_numDevices();
    // The device at that position of the list; null outside 0 … numDevices − 1
    // and at a position whose device has gone.
    static std::shared_ptr<GameInputDevice> getDeviceAt(int index);

    // Platform side. start: starts the system's controller support once and
    // lists the devices already connected (every call above starts it too).
    static void start();
    // A system device event (an SDL_Event); the application passes every one.
    static void handleSystemEvent(const void* sdlEvent);
};

}  // namespace displaykit
