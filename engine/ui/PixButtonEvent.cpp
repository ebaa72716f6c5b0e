#include "PixButtonEvent.h"

#include "PixSound.h"

PixButtonEvent::PixButtonEvent(PixCallback<void()> Callback, std::shared_ptr<PixSound> Sound)
    : callback(std::move(Callback)), sound(std::move(Sound)) {}

void PixButtonEvent::fire() {
    if (callback) callback();
    if (sound) sound->play(true);
}

void PixButtonEvent::destroy() {
    callback = nullptr;
    if (sound) {
        sound->destroy();
        sound = nullptr;
    }
}
