// "keyDown" and "keyUp" on the stage. `keyCode` is the key's code in the kit's
// numbering (letters 65–90, digits 48–57, F1–F12 112–123, numpad 96–105, arrows
// 37–40, ...); `charCode` the character the key produced (0 for none), shifted
// when Shift is held. A key-up carries the same pair as the key-down it ends;
// auto-repeat sends further key-downs.
#pragma once
#include <cstdint>
#include <limits>

#include "displaykit/events/Event.h"

namespace displaykit {

enum class KeyLocation { STANDARD = 0, LEFT = 1, RIGHT = 2, NUM_PAD = 3 };

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false, uint32_t charCode = 0,
                  uint32_t keyCode = 0, KeyLocation keyLocation = KeyLocation::STANDARD, bool ctrlKey = false,
                  bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable),
          charCode(charCode),
          keyCode(keyCode),
          keyLocation(keyLocation),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey) {}

    uint32_t charCode;
    uint32_t keyCode;
    KeyLocation keyLocation;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    // True for a key-down sent by auto-repeat.
    bool repeat = false;
    // When the key moved, on Lib::getTimerPrecise's clock; NaN when unknown.
    double timeStamp = std::numeric_limits<double>::quiet_NaN();

    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }
};

}  // namespace displaykit
