// What the system offers for touch input, and how touches are reported.
#pragma once

namespace displaykit {

enum class MultitouchInputMode { GESTURE = 0, NONE = 1, TOUCH_POINT = 2 };

class Multitouch {
public:
    // Touch points the system can track at once: 10 with a touch device, else 0.
    static int get_maxTouchPoints();
    static bool get_supportsTouchEvents() { return get_maxTouchPoints() > 0; }
    // Touches always arrive as touch points; the mode is kept for callers.
    static MultitouchInputMode inputMode;
};

}  // namespace displaykit
