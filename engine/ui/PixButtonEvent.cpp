#include "PixButtonEvent.h"

#include "PixSound.h"

PixButtonEvent::PixButtonEvent(PixCallback<void()> Callback, std::shared_ptr<PixSound> Sound)
    : callback(std::move(Callback)), sound(std::move(Sound)) {}

void PixButtonEvent::fire() {
    // The callback may destroy the button and this event with it (the caller
    // holds the event): it runs held, and the sound plays only when the event
    // still has it.
    callback.callHeld();
    if (sound) sound->play(true);
}

void PixButtonEvent::destroy() {
    callback = nullptr;
    if (sound) {
        sound->destroy();
        sound = nullptr;
    }
}
