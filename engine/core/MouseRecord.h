// A replay record of the mouse: its global screen position, the left button's
// input state and the wheel value, as the mouse's record and playback exchange them.
#pragma once
#include "PixReflectable.h"

class MouseRecord : public PixReflectable {
    PIX_CLASS(MouseRecord)
public:
    int x = 0;
    int y = 0;
    int button = 0;
    int wheel = 0;

    MouseRecord() = default;
    MouseRecord(int x, int y, int button, int wheel) : x(x), y(y), button(button), wheel(wheel) {}
    void init(int X = 0, int Y = 0, int Button = 0, int Wheel = 0) {
        x = X;
        y = Y;
        button = Button;
        wheel = Wheel;
    }
};
