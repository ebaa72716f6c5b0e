// Mouse button, move and wheel events on the stage, with stage coordinates.
// `delta` is the wheel's step count (positive away from the user).
#pragma once
#include "displaykit/events/Event.h"

namespace displaykit {

// Carries one mouse action to listeners as a plain value whose fields are all public. The
// constructor takes a single position and the modifier state; what it has no parameter for is
// assigned on the object afterwards, before dispatch. The type string alone tells a click from a
// move or a wheel step, so the constants must match the strings that listeners register with.
class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MIDDLE_CLICK = "middleClick";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* RIGHT_CLICK = "rightClick";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* ROLL_OVER = "rollOver";

    // The position fills both coordinate pairs: localX 10 and localY 20 also give stageX 10 and
    // stageY 20 until a caller sets them apart. Events bubble unless told otherwise.
    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, bool ctrlKey = false, bool altKey = false, bool shiftKey = false,
                        bool buttonDown = false, int delta = 0)
        : Event(std::move(type), bubbles, cancelable),
          localX(localX),
          localY(localY),
          stageX(localX),
          stageY(localY),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey),
          buttonDown(buttonDown),
          delta(delta) {}

    double localX;
    double localY;
    double stageX;
    double stageY;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    bool buttonDown;
    int delta;
    // Not a constructor parameter, so it stays 0 unless set afterwards.
    int clickCount = 0;

    // Copies the whole object, including fields changed since construction. A subclass needs its
    // own override, or its clone would be a plain MouseEvent.
    std::unique_ptr<Event> clone() const override { return std::make_unique<MouseEvent>(*this); }
};

}  // namespace displaykit
